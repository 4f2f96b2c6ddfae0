/*
 * Answers Modbus requests from the recorder's clock, registers and record memory, with no I/O of
 * its own. A request enters through handle(), which checks the frame, picks the fault in force,
 * lets answer() dispatch on the function code and turns the reply into line parts. Register reads
 * and writes meet in readRegister(), isWritable() and writeHolding(), so single and multiple
 * writes follow the same rules. Records reach the memory through storeRecord(), called by tick()
 * and coil 0, or in bulk through fillRecords(). Time comes from now(), and a change of clock or
 * interval restarts the recording schedule.
 */
#include "sim/recorder.h"

#include "sim/modbuscrc.h"
#include "sim/requestframer.h"

namespace kt {

namespace {
constexpr int kClockRead = 28;
constexpr int kClockToSet = 34;
constexpr int kRecordCount = 38;
constexpr int kPointer = 39;
constexpr int kPointerHigh = 40;
constexpr int kInterval = 45;
// Addresses below this index m_live directly, so it must not exceed the size of that array.
constexpr int kLiveRegisters = 8;

// Holds for 0 to 99 only: 59 gives 5 << 4 | 9 = 0x59, while 100 would put 10 in the high digit,
// which fromBcd() refuses.
std::uint8_t toBcd(int value) {
    return std::uint8_t((value / 10) << 4 | (value % 10));
}

// Gives nothing when either half byte is above 9, so 0x59 is 59 but 0x5A is no number.
std::optional<int> fromBcd(std::uint8_t byte) {
    if ((byte >> 4) > 9 || (byte & 0x0F) > 9)
        return std::nullopt;
    return (byte >> 4) * 10 + (byte & 0x0F);
}

std::uint16_t pair(std::uint8_t high, std::uint8_t low) {
    return std::uint16_t(high << 8 | low);
}

std::uint16_t wordAt(const QByteArray& frame, int index) {
    return pair(std::uint8_t(frame[index]), std::uint8_t(frame[index + 1]));
}

void appendWord(QByteArray& out, std::uint16_t word) {
    out.append(char(word >> 8));
    out.append(char(word & 0xFF));
}

// 1 = Sunday to 7 = Saturday.
int weekday(const QDate& date) {
    // Qt counts Monday as 1 to Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
    return date.dayOfWeek() % 7 + 1;
}

// Records hold no fraction of a second, so times are cut down, never rounded up, before they
// become stamps.
QDateTime wholeSeconds(const QDateTime& t) {
    return t.addMSecs(-t.time().msec());
}
} // namespace

// The memory starts as all 0xFF, so no slot carries the 5B 5D mark that storedRecords() looks for.
Recorder::Recorder(std::uint8_t station, Clock pcClock)
    : m_station(station)
    , m_pcClock(std::move(pcClock))
    , m_memory(kMemorySize, char(0xFF)) {}

QDateTime Recorder::now() const {
    return m_pcClock().addMSecs(m_offsetMs);
}

// The offset has to change first, because restartSchedule() reads the new time through now().
void Recorder::setTime(const QDateTime& time) {
    m_offsetMs = m_pcClock().msecsTo(time);
    restartSchedule();
}

void Recorder::setInterval(int seconds) {
    m_interval = seconds;
    restartSchedule();
}

// The first record falls due one full interval from now, on a whole second. With no interval the
// time is null, and tick() returns before it looks at it.
void Recorder::restartSchedule() {
    m_nextRecord = m_interval > 0 ? wholeSeconds(now()).addSecs(m_interval) : QDateTime();
}

void Recorder::setLive(std::uint16_t channel1, std::uint16_t channel2) {
    m_live[0] = channel1;
    m_live[1] = channel2;
}

bool Recorder::setRegister(int address, std::uint16_t value, QString* why) {
    if (address < 0 || address > 0xFFFF) {
        if (why)
            *why = QStringLiteral("register address %1 outside 0 to 65535").arg(address);
        return false;
    }
    // These registers are computed from the clock on each read, so a value stored for them would
    // never be seen.
    if (address >= kClockRead && address < kClockRead + 4) {
        if (why)
            *why = QStringLiteral("registers 28 to 31 follow the clock; set it with time");
        return false;
    }
    // The order matters: live values are not writable over Modbus but can be set here, and an
    // address that is neither live nor writable yet becomes a plain register, which isWritable()
    // accepts from then on.
    if (address < kLiveRegisters)
        m_live[address] = value;
    else if (isWritable(address))
        writeHolding(address, value);
    else
        m_extra.insert(address, value);
    return true;
}

QByteArray Recorder::recordBytes(const QDateTime& stamp, std::uint16_t channel1, std::uint16_t channel2) {
    QByteArray record;
    record.reserve(kRecordSize);
    record.append(char(0x5B));
    record.append(char(0x5D));
    const QDate d = stamp.date();
    const QTime t = stamp.time();
    // Year, month, day, hour, minute and second take one BCD byte each: 2025-03-07 14:35:20
    // becomes 25 03 07 14 35 20.
    for (const int v : {d.year() % 100, d.month(), d.day(), t.hour(), t.minute(), t.second()})
        record.append(char(toBcd(v)));
    appendWord(record, channel1);
    appendWord(record, channel2);
    return record;
}

QList<QByteArray> Recorder::storedRecords() const {
    QList<QByteArray> records;
    // Slots are found by their mark and not by m_count, which a master can overwrite through
    // register 38. Only multiples of 12 are looked at.
    for (int at = 0; at + kRecordSize <= kMemorySize; at += kRecordSize) {
        if (m_memory[at] == char(0x5B) && m_memory[at + 1] == char(0x5D))
            records << m_memory.mid(at, kRecordSize);
    }
    return records;
}

bool Recorder::storeRecord(const QDateTime& stamp) {
    // The pointer can be written by a master, so it is checked before each use. With room for 5461
    // records the last start that passes is 65520, which moves the pointer to 65532, still within
    // 16 bits.
    if (m_pointer < 0 || m_pointer + kRecordSize > kCapacity * kRecordSize)
        return false;
    m_memory.replace(m_pointer, kRecordSize, recordBytes(stamp, m_live[0], m_live[1]));
    m_pointer += kRecordSize;
    // The count is read as one 16-bit register, so it stops at 65535 instead of wrapping to 0.
    m_count = std::min(m_count + 1, 0xFFFF);
    return true;
}

bool Recorder::fillRecords(int n, QString* why) {
    if (n < 0 || n > kCapacity) {
        if (why)
            *why = QStringLiteral("record count %1 outside 0 to %2").arg(n).arg(kCapacity);
        return false;
    }
    m_memory.fill(char(0xFF));
    // Without automatic recording the records are spaced a minute apart.
    const int step = m_interval > 0 ? m_interval : 60;
    const QDateTime last = wholeSeconds(now());
    for (int i = 0; i < n; ++i) {
        // The values depend on the index alone, so each fill gives the same series: channel 1
        // stays within 2434 to 2634 and channel 2 within 5800 to 6200.
        const auto channel1 = std::uint16_t(2534 + (i * 37) % 201 - 100);
        const auto channel2 = std::uint16_t(6000 + (i * 53) % 401 - 200);
        // The newest record gets the current time and the others count back from it: with n = 3
        // and a step of 60 the offsets are -120, -60 and 0 seconds. The product is taken in 64
        // bits so that a long interval cannot overflow it.
        m_memory.replace(qsizetype(i) * kRecordSize, kRecordSize,
                         recordBytes(last.addSecs(-qint64(n - 1 - i) * step), channel1, channel2));
    }
    m_count = n;
    m_pointer = n * kRecordSize;
    return true;
}

// Must be called regularly for automatic records to appear. Late records carry the time they fell
// due, but the live values of this moment.
int Recorder::tick() {
    if (m_interval <= 0)
        return 0;
    const QDateTime t = now();
    int stored = 0;
    // A clock set far ahead would owe thousands of records; the recorder catches up a little and resumes.
    for (int due = 0; m_nextRecord <= t && due < 100; ++due) {
        if (storeRecord(m_nextRecord))
            ++stored;
        // The schedule moves on even when the memory is full, so such a record is skipped and not
        // tried again.
        m_nextRecord = m_nextRecord.addSecs(m_interval);
    }
    // Still behind after 100 steps: the rest is given up. With an interval of 10 s and a lag of
    // 2000 s, the first 1000 s or so are recorded and the next record comes 10 s from now.
    if (m_nextRecord <= t)
        restartSchedule();
    return stored;
}

QByteArray Recorder::exceptionReply(std::uint8_t station, std::uint8_t function, std::uint8_t code) {
    QByteArray reply;
    reply.append(char(station));
    // The top bit marks an exception, so a refused 0x04 comes back as 0x84.
    reply.append(char(function | 0x80));
    reply.append(char(code));
    appendModbusCrc(reply);
    return reply;
}

QByteArray Recorder::exception(const QByteArray& request, std::uint8_t code) const {
    return exceptionReply(m_station, std::uint8_t(request[1]), code);
}

Recorder::Handling Recorder::handle(const QByteArray& request) {
    Handling h;
    // Station, function and the two CRC bytes make 4, the least a frame can have.
    if (request.size() < 4 || std::uint8_t(request[0]) != m_station || !endsInModbusCrc(request))
        return h;
    // A function of unknown length passes here and gets an IllegalFunction reply from answer().
    // Functions 01 to 06 must have exactly 8 bytes, which lets their handlers read at fixed
    // offsets.
    const auto length = RequestFramer::requestLength(request);
    if (length && *length != request.size())
        return h;
    h.accepted = true;
    Fault fault = m_fault;
    if (std::uint8_t(request[1]) == 0x04 && request.size() >= 4) {
        // Scripted faults are looked up by the start address, high byte first: 01 2C is 300. This
        // happens before the range checks, so a read that is then refused looks one up too.
        if (const auto scripted = m_scripted.take(std::uint8_t(request[2]) * 256 + std::uint8_t(request[3])))
            fault = *scripted;
    }
    // An exception fault replaces the call to answer(), so the request has no effect on registers
    // or memory. With the other kinds the request is carried out and only the line parts differ.
    h.reply =
        fault.kind == Fault::Kind::Exception ? exception(request, std::uint8_t(fault.code)) : answer(request);
    h.parts = applyLineFault(fault, h.reply);
    return h;
}

QByteArray Recorder::answer(const QByteArray& request) {
    switch (std::uint8_t(request[1])) {
    case 0x03:
        return readHolding(request);
    case 0x04:
        return readMemory(request);
    case 0x05:
        return writeCoil(request);
    case 0x06:
        return writeRegister(request);
    case 0x10:
        return writeRegisters(request);
    default:
        return exception(request, IllegalFunction);
    }
}

std::optional<std::uint16_t> Recorder::readRegister(int address) const {
    if (address >= 0 && address < kLiveRegisters)
        return m_live[address];
    if (address >= kClockRead && address < kClockRead + 4) {
        // One reading of the clock serves both halves of a register, so they cannot straddle a
        // change of second. At 14:35:20 register 28 reads 0x3520.
        const QDateTime t = now();
        const QDate d = t.date();
        switch (address - kClockRead) {
        case 0:
            return pair(toBcd(t.time().minute()), toBcd(t.time().second()));
        case 1:
            return pair(toBcd(d.day()), toBcd(t.time().hour()));
        case 2:
            return pair(toBcd(weekday(d)), toBcd(d.month()));
        default:
            return pair(0x20, toBcd(d.year() % 100));
        }
    }
    if (address >= kClockToSet && address < kClockToSet + 4)
        return m_clockToSet[address - kClockToSet];
    switch (address) {
    case kRecordCount:
        return std::uint16_t(m_count);
    case kPointer:
        return std::uint16_t(m_pointer);
    case kPointerHigh:
        return 0;
    case kInterval:
        return std::uint16_t(m_interval);
    default:
        break;
    }
    // The added registers come last, and an address not found here makes readHolding() answer
    // IllegalAddress.
    const auto it = m_extra.constFind(address);
    if (it != m_extra.constEnd())
        return *it;
    return std::nullopt;
}

bool Recorder::isWritable(int address) const {
    return (address >= kClockToSet && address <= kPointerHigh) || address == kInterval ||
           m_extra.contains(address);
}

// Callers check isWritable() first; an unknown address would otherwise be added as a new register.
// A write to register 40 is dropped, so it keeps reading 0.
void Recorder::writeHolding(int address, std::uint16_t value) {
    if (address >= kClockToSet && address < kClockToSet + 4)
        m_clockToSet[address - kClockToSet] = value;
    else if (address == kRecordCount)
        m_count = value;
    else if (address == kPointer)
        m_pointer = value;
    else if (address == kInterval)
        setInterval(value);
    else if (address != kPointerHigh)
        m_extra.insert(address, value);
}

// Takes 0x3520, 0x0714, 0x0603, 0x2025 as 2025-03-07 14:35:20. The weekday and century bytes are
// not looked at, and the year is always 2000 plus two digits. On failure the clock stays as it
// was; registers still at zero fail because month 0 is no date.
bool Recorder::applyClockToSet() {
    const auto byte = [this](int index, bool high) {
        const std::uint16_t word = m_clockToSet[index];
        return fromBcd(std::uint8_t(high ? word >> 8 : word & 0xFF));
    };
    const auto second = byte(0, false), minute = byte(0, true), hour = byte(1, false), day = byte(1, true),
               month = byte(2, false), year = byte(3, false);
    if (!second || !minute || !hour || !day || !month || !year)
        return false;
    const QDate date(2000 + *year, *month, *day);
    const QTime time(*hour, *minute, *second);
    if (!date.isValid() || !time.isValid())
        return false;
    setTime(QDateTime(date, time));
    return true;
}

QByteArray Recorder::readHolding(const QByteArray& request) {
    const int start = wordAt(request, 2);
    const int count = wordAt(request, 4);
    // 125 registers make 250 data bytes, which fit the one-byte count in the reply.
    if (count < 1 || count > 125)
        return exception(request, IllegalValue);
    QByteArray reply;
    reply.append(char(m_station));
    reply.append(char(0x03));
    reply.append(char(2 * count));
    for (int a = start; a < start + count; ++a) {
        const auto value = readRegister(a);
        // One missing register refuses the whole read, and the part built so far is thrown away.
        if (!value)
            return exception(request, IllegalAddress);
        appendWord(reply, *value);
    }
    appendModbusCrc(reply);
    return reply;
}

QByteArray Recorder::readMemory(const QByteArray& request) {
    const int start = wordAt(request, 2);
    const int count = wordAt(request, 4);
    if (count < 1 || count > 125)
        return exception(request, IllegalValue);
    // The start counts bytes and the count 16-bit words: from 65500, 50 words end exactly at 65600
    // and pass, 51 do not.
    if (start + 2 * count > kMemorySize)
        return exception(request, IllegalAddress);
    QByteArray reply;
    reply.append(char(m_station));
    reply.append(char(0x04));
    reply.append(char(2 * count));
    reply.append(m_memory.mid(start, qsizetype(2) * count));
    appendModbusCrc(reply);
    return reply;
}

QByteArray Recorder::writeCoil(const QByteArray& request) {
    const int coil = wordAt(request, 2);
    const std::uint16_t value = wordAt(request, 4);
    if (value != 0xFF00 && value != 0x0000)
        return exception(request, IllegalValue);
    if (coil != 0 && coil != 3 && coil != 8)
        return exception(request, IllegalAddress);
    // Switching a coil off is acknowledged without effect, and so is coil 3 either way.
    if (value == 0xFF00) {
        if (coil == 0)
            storeRecord(wholeSeconds(now()));
        else if (coil == 8 && !applyClockToSet())
            return exception(request, IllegalValue);
    }
    // The reply to a single write is the request itself, so its CRC still holds.
    return request;
}

QByteArray Recorder::writeRegister(const QByteArray& request) {
    const int address = wordAt(request, 2);
    if (!isWritable(address))
        return exception(request, IllegalAddress);
    writeHolding(address, wordAt(request, 4));
    return request;
}

QByteArray Recorder::writeRegisters(const QByteArray& request) {
    const int start = wordAt(request, 2);
    const int count = wordAt(request, 4);
    if (count < 1 || count > 123 || std::uint8_t(request[6]) != 2 * count)
        return exception(request, IllegalValue);
    // All addresses are checked before the first write, so a refused request changes nothing.
    for (int a = start; a < start + count; ++a) {
        if (!isWritable(a))
            return exception(request, IllegalAddress);
    }
    for (int i = 0; i < count; ++i)
        writeHolding(start + i, wordAt(request, 7 + 2 * i));
    // The reply repeats station, function, start and count without the data, so it needs a CRC of
    // its own.
    QByteArray reply = request.left(6);
    appendModbusCrc(reply);
    return reply;
}

} // namespace kt
