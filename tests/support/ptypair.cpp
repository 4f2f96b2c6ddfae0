/*
 * Makes a raw pseudo-terminal at 9600 bit/s and plays the far end of a serial line on its master
 * side. The constructor opens both ends and links the slave under a unique name; transfers then go
 * through the non-blocking master, while the slave descriptor held here serves to read back the
 * line settings. A master of -1 marks a pair that was not made or was closed, and both transfer
 * methods test for it first.
 */
#include "tests/support/ptypair.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace kt {

PtyPair::PtyPair() {
    char name[256] = {};
    if (!m_dir.isValid() || ::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        qWarning("PtyPair: cannot create a pseudo-terminal: %s", strerror(errno));
        m_master = m_slave = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    // Without raw mode the terminal layer would echo bytes, translate line ends and hold input
    // back until a newline, which binary frames do not survive.
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    // The serial port layer locks a device by the file name of its path, so every pair has a name of its own.
    m_linkPath = m_dir.filePath(QStringLiteral("ttyKT-") + QFileInfo(m_dir.path()).fileName());
    if (::symlink(name, QFile::encodeName(m_linkPath).constData()) != 0)
        qWarning("PtyPair: cannot link %s: %s", qPrintable(m_linkPath), strerror(errno));
}

PtyPair::~PtyPair() {
    closeMaster();
    if (m_slave >= 0)
        ::close(m_slave);
}

void PtyPair::closeMaster() {
    if (m_master >= 0)
        ::close(m_master);
    // The destructor calls this again after a test has; -1 keeps it from closing a descriptor
    // number that may since belong to another file.
    m_master = -1;
}

QByteArray PtyPair::readFromProgram(int waitMs, qsizetype expected) {
    QByteArray bytes;
    if (m_master < 0)
        return bytes;
    const QDeadlineTimer deadline(waitMs, Qt::PreciseTimer);
    for (;;) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        char buffer[512];
        ssize_t n;
        while ((n = ::read(m_master, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        // Tested after the read, so a waitMs of 0 still collects what is already there. Bytes
        // beyond expected are returned too.
        if ((expected > 0 && bytes.size() >= expected) || deadline.hasExpired())
            return bytes;
        // Sleeps at most 5 ms at a time, so that Qt events get their turn above even while the
        // line is silent.
        pollfd p{m_master, POLLIN, 0};
        ::poll(&p, 1, int(std::min<qint64>(5, deadline.remainingTime())));
    }
}

bool PtyPair::writeToProgram(const QByteArray& bytes) {
    if (m_master < 0)
        return false;
    return ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

termios PtyPair::termiosOfSlave() const {
    termios tio{};
    if (m_slave < 0 || ::tcgetattr(m_slave, &tio) != 0)
        qWarning("PtyPair: cannot read the slave's line settings: %s", strerror(errno));
    return tio;
}

int PtyPair::baudOf(const termios& settings) {
    switch (::cfgetospeed(&settings)) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

} // namespace kt
