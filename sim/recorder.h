#pragma once

#include "sim/fault.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace kt {

// The KT3650 recorder as a Modbus RTU slave, without any I/O: requests in, replies out.
//
// Register map (function 03, holding registers):
//   0-7    live values, channel 1 in 0 and channel 2 in 1
//   28-31  clock, BCD: minute|second, day|hour, weekday|month, 0x20|year
//   34-37  clock to set, same layout; applied when coil 8 is switched on
//   38     number of valid records
//   39, 40 record pointer in bytes (39), 0 (40)
//   45     recording interval in seconds, 0 for no automatic records
// plus any register given a value with setRegister(). Function 04 reads the record memory at a byte
// address. Coils (function 05): 0 stores one record now, 3 is accepted, 8 applies the clock to set.
// Functions 06 and 16 write 34-40, 45 and the added registers.
//
// The clock runs at the PC clock's pace with an offset of its own.
class Recorder {
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int kMemorySize = 65600;
    static constexpr int kRecordSize = 12;
    // Records are stored while the pointer stays within one 16-bit register.
    static constexpr int kCapacity = 65535 / kRecordSize;

    explicit Recorder(std::uint8_t station = 2, Clock pcClock = &QDateTime::currentDateTime);

    std::uint8_t station() const { return m_station; }

    QDateTime now() const;
    void setTime(const QDateTime& time);

    int interval() const { return m_interval; }
    void setInterval(int seconds);

    std::uint16_t live(int channel) const { return m_live.at(channel); }
    void setLive(std::uint16_t channel1, std::uint16_t channel2);

    // Gives a holding register a value as a read returns it: the live values, the counters and the
    // interval by their addresses, any other address (clock registers excepted) as a plain register.
    bool setRegister(int address, std::uint16_t value, QString* why);

    int recordCount() const { return m_count; }
    int pointer() const { return m_pointer; }
    const QByteArray& memory() const { return m_memory; }
    // Every 12-byte slot from address 0 on that holds a record (starts with 5B 5D).
    QList<QByteArray> storedRecords() const;
    // Stores a record stamped with the time and the live values at the pointer; false when the memory is
    // full.
    bool storeRecord(const QDateTime& stamp);
    // Empties the memory and fills it with n records at increasing times up to now, with varying values.
    bool fillRecords(int n, QString* why);

    // Stores the automatic records that fell due on the recorder's clock. Returns how many.
    int tick();

    const Fault& fault() const { return m_fault; }
    void setFault(const Fault& fault) { m_fault = fault; }
    // Faults for the next reads of the record memory at one byte address; they take the place of the
    // recorder's fault for those reads.
    ScriptedFaults& scriptedFaults() { return m_scripted; }

    struct Handling {
        bool accepted = false;  // a well-formed request to this station with a valid CRC
        QByteArray reply;       // the recorder's answer, before the line fault
        QList<ReplyPart> parts; // what goes on the line
    };
    // Takes one request frame. Frames for other stations, with a bad CRC or of the wrong length are
    // ignored (not accepted, no reply).
    Handling handle(const QByteArray& request);

    static QByteArray exceptionReply(std::uint8_t station, std::uint8_t function, std::uint8_t code);
    // The 12 bytes of a record.
    static QByteArray recordBytes(const QDateTime& stamp, std::uint16_t channel1, std::uint16_t channel2);

private:
    enum Exception : std::uint8_t { IllegalFunction = 1, IllegalAddress = 2, IllegalValue = 3 };

    QByteArray answer(const QByteArray& request);
    QByteArray readHolding(const QByteArray& request);
    QByteArray readMemory(const QByteArray& request);
    QByteArray writeCoil(const QByteArray& request);
    QByteArray writeRegister(const QByteArray& request);
    QByteArray writeRegisters(const QByteArray& request);
    QByteArray exception(const QByteArray& request, std::uint8_t code) const;

    std::optional<std::uint16_t> readRegister(int address) const;
    bool isWritable(int address) const;
    void writeHolding(int address, std::uint16_t value);
    bool applyClockToSet();
    void restartSchedule();

    std::uint8_t m_station;
    Clock m_pcClock;
    qint64 m_offsetMs = 0;
    int m_interval = 0;
    QDateTime m_nextRecord;
    std::array<std::uint16_t, 8> m_live{2534, 6000, 0, 0, 0, 0, 0, 0};
    std::array<std::uint16_t, 4> m_clockToSet{};
    QMap<int, std::uint16_t> m_extra;
    QByteArray m_memory;
    int m_count = 0;
    int m_pointer = 0;
    Fault m_fault;
    ScriptedFaults m_scripted;
};

} // namespace kt
