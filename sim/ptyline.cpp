/*
 * Plays a serial line on a pseudo-terminal, with bytes leaving at the pace of the baud rate.
 * Incoming bytes are passed on at once by a signal, and a second signal tells when the line has
 * been quiet long enough to end a frame. Replies go into a queue in which every byte has its own
 * due time, and a kernel timer wakes the writer until the queue is empty. open() must succeed
 * before send(), since it creates the terminal and the timer.
 */
#include "sim/ptyline.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <unistd.h>

namespace kt {

Q_DECLARE_LOGGING_CATEGORY(lcSim)

namespace {
speed_t speedFor(int baud) {
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B9600;
    }
}

// Reads errno, so it has to be called before anything else can change it.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

// A byte takes 10 bits on the line, so the silence is 35 bit times, rounded up to whole
// milliseconds: 4 ms at 9600 baud, and the minimum of 2 ms at 115200.
PtyLine::PtyLine(int baud, QObject* parent)
    : QObject(parent)
    , m_baud(baud) {
    m_clock.start();
    m_silenceTimer.setSingleShot(true);
    m_silenceTimer.setTimerType(Qt::PreciseTimer);
    // 3.5 byte times, and 1.75 ms at the least as on fast lines.
    m_silenceTimer.setInterval(std::max<int>(2, int((35'000 + m_baud - 1) / m_baud)));
    connect(&m_silenceTimer, &QTimer::timeout, this, &PtyLine::fellSilent);
}

PtyLine::~PtyLine() {
    removeLink();
    // The notifiers go before the descriptors they watch are closed.
    m_readNotifier.reset();
    m_writeNotifier.reset();
    if (m_writeTimer >= 0)
        ::close(m_writeTimer);
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

// After a failure the descriptors and the link made so far stay in the members, and the destructor
// cleans them up.
bool PtyLine::open(const QString& linkPath, QString* why) {
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    char name[256] = {};
    // The slave end is kept open here as well; otherwise the master would read EIO whenever a
    // program closes its end.
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        return fail(QStringLiteral("cannot create a pseudo-terminal: ") + systemError());
    m_slaveName = QString::fromLocal8Bit(name);

    // Raw mode stops the terminal from echoing bytes and translating or interpreting some of them,
    // which would corrupt binary frames.
    termios tio{};
    if (::tcgetattr(m_slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, speedFor(m_baud));
        ::cfsetospeed(&tio, speedFor(m_baud));
        ::tcsetattr(m_slave, TCSANOW, &tio);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);

    const QFileInfo existing(linkPath);
    // Links are tested first because exists() follows them and says no for one whose target is
    // gone, such as a link left by an ended run.
    if (existing.isSymLink()) {
        if (!QFile::remove(linkPath))
            return fail(QStringLiteral("cannot replace the old link %1").arg(linkPath));
    } else if (existing.exists()) {
        return fail(QStringLiteral("%1 exists and is not a link; left alone").arg(linkPath));
    }
    if (::symlink(name, QFile::encodeName(linkPath).constData()) != 0)
        return fail(QStringLiteral("cannot link %1 to %2: %3").arg(linkPath, m_slaveName, systemError()));
    // Set only once the link is made, so removeLink() has nothing to do for a path that was
    // refused.
    m_link = linkPath;

    m_writeTimer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_writeTimer < 0)
        return fail(QStringLiteral("cannot create the line's timer: ") + systemError());
    m_writeNotifier = std::make_unique<QSocketNotifier>(m_writeTimer, QSocketNotifier::Read);
    connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, [this] {
        // The expiry count must be read, or the descriptor stays readable and the notifier keeps
        // firing.
        std::uint64_t expirations = 0;
        if (::read(m_writeTimer, &expirations, sizeof expirations) == sizeof expirations)
            writeDue();
    });
    m_readNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_readNotifier.get(), &QSocketNotifier::activated, this, &PtyLine::readMaster);
    qCInfo(lcSim) << "line" << m_link << "->" << m_slaveName << "at" << m_baud << "bit/s";
    return true;
}

void PtyLine::removeLink() {
    if (m_link.isEmpty())
        return;
    char target[256] = {};
    // The link is removed only if it still points to this terminal, as another process may have
    // replaced it. readlink() adds no terminator, so the length is passed along.
    const ssize_t n = ::readlink(QFile::encodeName(m_link).constData(), target, sizeof target - 1);
    if (n > 0 && QString::fromLocal8Bit(target, n) == m_slaveName)
        QFile::remove(m_link);
    m_link.clear();
}

void PtyLine::readMaster() {
    char buffer[512];
    // Reads until the non-blocking master has no more to give.
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            // A request starts after a silence, or after the reply to the one before: a program may send
            // its next request sooner than 3.5 byte times after the last.
            if (!m_silenceTimer.isActive() || m_requestStartNs < 0)
                m_requestStartNs = m_clock.nsecsElapsed();
            // The start time and the timer are set before the signal goes out, because a receiver
            // may call send() from it, which uses and clears the start time.
            m_silenceTimer.start();
            emit received(QByteArray(buffer, n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EIO)
            qCWarning(lcSim) << "reading the line failed:" << systemError();
        return;
    }
}

qint64 PtyLine::byteTimeNs() const {
    // At 9600 baud this is 1,041,666 ns.
    return 10'000'000'000LL / m_baud;
}

void PtyLine::send(const QList<ReplyPart>& parts, qsizetype requestBytes) {
    qint64 now = m_clock.nsecsElapsed();
    // A pseudo-terminal delivers a request at once. Pacing holds the reply until the request would
    // have crossed a real line: 8 bytes at 9600 baud take about 8.3 ms from their start.
    if (m_pacesRequests && m_requestStartNs >= 0)
        now = std::max(now, m_requestStartNs + qint64(requestBytes) * byteTimeNs());
    m_requestStartNs = -1;
    for (const ReplyPart& part : parts) {
        qint64 due = now + qint64(part.delayMs) * 1'000'000;
        // New bytes queue behind those still waiting, so due times never decrease and the last
        // entry is the latest.
        if (!m_pending.empty())
            due = std::max(due, m_pending.back().dueNs);
        for (const char byte : part.bytes) {
            // A byte is due when its last bit would have arrived, one byte time after the one
            // before.
            due += byteTimeNs();
            m_pending.push_back({due, byte});
        }
    }
    writeDue();
}

void PtyLine::writeDue() {
    const qint64 now = m_clock.nsecsElapsed();
    QByteArray chunk;
    while (!m_pending.empty() && m_pending.front().dueNs <= now) {
        chunk.append(m_pending.front().byte);
        m_pending.pop_front();
    }
    if (!chunk.isEmpty()) {
        const ssize_t n = ::write(m_master, chunk.constData(), size_t(chunk.size()));
        if (n != chunk.size())
            qCWarning(lcSim) << "the line took" << n << "of" << chunk.size() << "bytes:" << systemError();
    }
    if (m_pending.empty())
        return;
    // Bytes due in a row go out together about once a millisecond; the first byte after a pause and the
    // last byte of all at their own time.
    constexpr qint64 kChunkNs = 1'000'000;
    // If the next byte is due in 0.2 ms and the last in 8 ms, the wake comes after 1 ms and takes
    // all bytes due by then. If the next is due in 50 ms, it comes after 50 ms.
    const qint64 wakeNs = std::max(m_pending.front().dueNs, std::min(now + kChunkNs, m_pending.back().dueNs));
    // The clock is read again because the write took time; a wait that has become negative is
    // raised in wakeIn().
    wakeIn(wakeNs - m_clock.nsecsElapsed());
}

void PtyLine::wakeIn(qint64 waitNs) {
    // A zero time disarms a timerfd: the shortest wait is one nanosecond.
    const qint64 ns = std::max<qint64>(1, waitNs);
    // The interval stays zero, so the timer fires once and writeDue() arms it again while bytes
    // remain.
    itimerspec when{};
    when.it_value.tv_sec = time_t(ns / 1'000'000'000);
    when.it_value.tv_nsec = long(ns % 1'000'000'000);
    if (::timerfd_settime(m_writeTimer, 0, &when, nullptr) != 0)
        qCWarning(lcSim) << "the line's timer failed:" << systemError();
}

} // namespace kt
