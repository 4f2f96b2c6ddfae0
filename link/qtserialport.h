#pragma once

#include "link/portmap.h"
#include "link/serialport.h"

#include <QSerialPort>

namespace kt {

// The serial port service on QSerialPort.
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
    bool isOpen() const override { return m_port.isOpen(); }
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

    QSerialPort m_port;
    PortMap m_map;
    int m_portNumber = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    int m_threshold = 1;
};

// The one place where the port layer's errors become the operator's words.
QString describePortError(QSerialPort::SerialPortError error, const QString& systemText);

} // namespace kt
