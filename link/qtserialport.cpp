#include "link/qtserialport.h"

#include "link/linklog.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <unistd.h>
#endif

namespace kt {

QtSerialPortService::QtSerialPortService(PortMap map, QObject* parent)
    : SerialPortService(parent)
    , m_map(std::move(map)) {
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialPortService::onError);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialPortService::bytesArrived);
}

void QtSerialPortService::setSettings(const QString& settings) {
    m_settings = settings;
    if (m_port.isOpen())
        applySettings();
}

void QtSerialPortService::applySettings() {
    const QStringList fields = m_settings.split(u',');
    bool ok = false;
    const int baud = fields.value(0).toInt(&ok);
    if (ok && baud > 0)
        m_port.setBaudRate(baud);
    const QString parity = fields.value(1).trimmed().toUpper();
    m_port.setParity(parity == u"E"   ? QSerialPort::EvenParity
                     : parity == u"O" ? QSerialPort::OddParity
                                      : QSerialPort::NoParity);
    const int dataBits = fields.value(2).toInt(&ok);
    m_port.setDataBits(ok && dataBits >= 5 && dataBits <= 8 ? QSerialPort::DataBits(dataBits)
                                                            : QSerialPort::Data8);
    m_port.setStopBits(fields.value(3).trimmed() == u"2" ? QSerialPort::TwoStop : QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
}

bool QtSerialPortService::isOpen() const {
    return m_network != nullptr || m_port.isOpen();
}

bool QtSerialPortService::openNetwork(const NetworkAddress& address, QString* reason) {
    auto line = std::make_unique<NetworkLine>(address);
    if (!line->connectToGateway(kConnectMs, reason))
        return false;
    connect(line.get(), &NetworkLine::lost, this,
            [this](const QString& why) { emit portLost(tr("%1；下一条命令将重新连接").arg(why)); });
    connect(line.get(), &NetworkLine::bytesArrived, this, &SerialPortService::bytesArrived);
    m_network = std::move(line);
    qCInfo(lcLink) << "opened" << address.text();
    return true;
}

bool QtSerialPortService::reconnect() {
    if (m_network->isConnected())
        return true;
    QString why;
    if (m_network->connectToGateway(kConnectMs, &why))
        return true;
    // The gateway is gone: the port closes, so that the window shows it closed and no command waits on it.
    qCInfo(lcLink) << "closed" << deviceName() << why;
    m_network.reset();
    emit portLost(tr("无法再次连接（%1），端口已关闭").arg(why));
    return false;
}

bool QtSerialPortService::open(QString* reason) {
    if (isOpen())
        return true;
    if (const auto address = NetworkAddress::parse(deviceName()))
        return openNetwork(*address, reason);
    m_port.setPortName(deviceName());
    applySettings();
    if (!m_port.open(QIODevice::ReadWrite)) {
        const QString why = describeOpenError(m_port.error(), m_port.errorString(), deviceName());
        qCInfo(lcLink) << "cannot open" << deviceName() << why;
        if (reason)
            *reason = why;
        m_port.clearError();
        return false;
    }
    applySettings(); // some settings only reach the line once the port is open
    qCInfo(lcLink) << "opened" << deviceName() << m_settings;
    return true;
}

void QtSerialPortService::close() {
    if (m_network) {
        m_network->disconnectFromGateway();
        m_network.reset();
        qCInfo(lcLink) << "closed" << deviceName();
        return;
    }
    if (!m_port.isOpen())
        return;
    m_port.close();
    qCInfo(lcLink) << "closed" << deviceName();
}

void QtSerialPortService::discardInput() {
    if (m_network) {
        m_network->discardInput();
        return;
    }
    if (!m_port.isOpen())
        return;
    m_port.readAll(); // what Qt already buffered
    m_port.clear(QSerialPort::Input);
}

void QtSerialPortService::discardOutput() {
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Output);
}

bool QtSerialPortService::write(const QByteArray& bytes) {
    if (m_network)
        return reconnect() && m_network->write(bytes);
    if (!m_port.isOpen())
        return false;
    if (m_port.write(bytes) != bytes.size())
        return false;
    m_port.flush(); // hands the bytes to the driver without waiting for the line
    return true;
}

qint64 QtSerialPortService::bytesWaiting() const {
    if (m_network)
        return m_network->bytesWaiting();
    return m_port.isOpen() ? m_port.bytesAvailable() : 0;
}

QByteArray QtSerialPortService::readAll() {
    if (m_network)
        return m_network->readAll();
    return m_port.isOpen() ? m_port.readAll() : QByteArray();
}

bool QtSerialPortService::lineHungUp() const {
#ifdef Q_OS_UNIX
    pollfd p{int(m_port.handle()), POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
#else
    return false;
#endif
}

void QtSerialPortService::onError(QSerialPort::SerialPortError error) {
    // Errors while opening are reported by open(); these are the ones of a port in use.
    if (error == QSerialPort::NoError || !m_port.isOpen())
        return;
    // A device that hung up (a pty whose other end closed, an adapter pulled out) may show only as reads
    // that return nothing, again and again: the port is gone all the same.
    const bool hungUp = error == QSerialPort::ReadError && lineHungUp();
    if (hungUp || error == QSerialPort::ResourceError || error == QSerialPort::PermissionError ||
        error == QSerialPort::DeviceNotFoundError) {
        const QString why = hungUp ? describePortError(QSerialPort::ResourceError, QStringLiteral("hang-up"))
                                   : describePortError(error, m_port.errorString());
        qCWarning(lcLink) << "port lost:" << deviceName() << why;
        m_port.clearError();
        m_port.close();
        emit portLost(why);
        return;
    }
    qCInfo(lcLink) << "port error" << error << m_port.errorString();
    m_port.clearError();
}

namespace {
// The folders QSerialPort looks in, in its order, for the lock file of a port it opens ("LCK..ttyUSB0").
const QStringList& lockFolders() {
    static const QStringList folders{
        QStringLiteral("/var/lock"),         QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
        QStringLiteral("/var/spool/uucp"),   QStringLiteral("/tmp"),       QStringLiteral("/var/tmp"),
        QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock"),  QStringLiteral("/data/local/tmp")};
    return folders;
}

// The lock file a program holds on the device, by QSerialPort's naming: the path without "/dev/", its
// slashes as "_", after "LCK..". Empty when there is none or its process is gone.
QString heldLock(const QString& device, qint64* pid, QString* program) {
    QStringList names;
    for (QString path : {device, QFileInfo(device).canonicalFilePath()}) {
        if (path.isEmpty())
            continue;
        if (path.startsWith(QLatin1String("/dev/")))
            path.remove(0, 5);
        names << QStringLiteral("LCK..") + path.replace(u'/', u'_');
    }
    for (const QString& folder : lockFolders()) {
        for (const QString& name : std::as_const(names)) {
            QString lock = QDir(folder).filePath(name);
            QString host;
            if (QFileInfo::exists(lock) && QLockFile(lock).getLockInfo(pid, &host, program) &&
                QFileInfo::exists(QStringLiteral("/proc/%1").arg(*pid)))
                return lock;
        }
    }
    return {};
}
} // namespace

QString describeOpenError(QSerialPort::SerialPortError error, const QString& systemText,
                          const QString& device) {
    if (error != QSerialPort::PermissionError)
        return describePortError(error, systemText);
    // Qt reports a lock held by another program, a device opened for exclusive use (EBUSY) and one this
    // user may not open alike: only the last is a matter of groups.
    qint64 pid = 0;
    QString program;
    if (const QString lock = heldLock(device, &pid, &program); !lock.isEmpty())
        return QStringLiteral("The port is held by another program (%1, process %2; lock file %3): close it "
                              "there first.")
            .arg(program.isEmpty() ? QStringLiteral("?") : program)
            .arg(pid)
            .arg(lock);
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(device);
    if (::access(path.constData(), R_OK | W_OK) == 0)
        return QStringLiteral("The port is held by another program, which opened it for its own use "
                              "(%1): close it there first.")
            .arg(systemText);
#endif
    return describePortError(error, systemText);
}

QString describePortError(QSerialPort::SerialPortError error, const QString& systemText) {
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("No such device.");
    case QSerialPort::PermissionError:
        return QStringLiteral("Permission denied. On Linux the user must be in the dialout group "
                              "(sudo adduser $USER dialout, then log in again).");
    case QSerialPort::OpenError:
        return QStringLiteral("The port is already open.");
    case QSerialPort::ResourceError:
        return QStringLiteral("The device stopped answering or was removed (%1).").arg(systemText);
    default:
        return systemText;
    }
}

} // namespace kt
