#pragma once

#include "link/networkline.h"
#include "link/portmap.h"
#include "link/serialport.h"

#include <QSerialPort>

#include <memory>

namespace kt {

// The serial port service on QSerialPort, or on a TCP connection when the port number stands for a
// network address ("tcp://10.0.0.7:4001", "modbus-tcp://10.0.0.7:502"; see NetworkLine). A lost connection
// is reported as portLost like a vanished device, but the port stays open: the next write connects again.
// When that fails too, the port closes and says so as portLost.
class QtSerialPortService : public SerialPortService {
    Q_OBJECT
public:
    explicit QtSerialPortService(PortMap map = {}, QObject* parent = nullptr);

    void setPortNumber(int number) override { m_portNumber = number; }
    int portNumber() const override { return m_portNumber; }
    void setSettings(const QString& settings) override;
    QString settings() const override { return m_settings; }
    [[nodiscard]] bool open(QString* reason) override;
    void close() override;
    bool isOpen() const override;
    QString deviceName() const override { return m_map.deviceFor(m_portNumber); }
    QString deviceFor(int number) const override { return m_map.deviceFor(number); }
    void mapDevice(int number, const QString& device) override { m_map.insert(number, device); }
    void discardInput() override;
    void discardOutput() override;
    [[nodiscard]] bool write(const QByteArray& bytes) override;
    qint64 bytesWaiting() const override;
    QByteArray readAll() override;
    void setReceiveThreshold(int bytes) override { m_threshold = bytes; }
    int receiveThreshold() const override { return m_threshold; }

    void setPortMap(PortMap map) { m_map = std::move(map); }

private:
    void applySettings();
    void onError(QSerialPort::SerialPortError error);
    bool lineHungUp() const;
    bool openNetwork(const NetworkAddress& address, QString* reason);
    bool reconnect();

    // How long opening (or connecting again) waits for the gateway.
    static constexpr int kConnectMs = 3000;

    QSerialPort m_port;
    std::unique_ptr<NetworkLine> m_network; // set while a network port is open
    PortMap m_map;
    int m_portNumber = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    int m_threshold = 1;
};

// The one place where the port layer's errors become the operator's words.
QString describePortError(QSerialPort::SerialPortError error, const QString& systemText);
// The same for a device that would not open: a port another program holds (its lock file and process, or
// a device busy in its exclusive use) is told apart from one this user may not open.
QString describeOpenError(QSerialPort::SerialPortError error, const QString& systemText,
                          const QString& device);

} // namespace kt
