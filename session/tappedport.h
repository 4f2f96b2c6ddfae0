#pragma once

#include "link/request.h"
#include "link/serialport.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <optional>

namespace kt {

// One request the commands sent, everything they took as its reply and what the link made of it.
struct Exchange {
    QByteArray request;
    QByteArray reply;
    // Set when the link judged the reply; an exchange cut short by the end of the program has none.
    std::optional<ReplyStatus> status;
    QDateTime sentAt;  // the PC clock when the request went out
    QDateTime takenAt; // when the command took the reply (the end of its wait)

    // The wait between the two, to the nearest 100 ms, as the operator reads it.
    qint64 waitMs() const { return takenAt.isValid() ? (sentAt.msecsTo(takenAt) + 50) / 100 * 100 : 0; }
    bool complete() const { return status == ReplyStatus::Complete; }
    // What is wrong with the reply, in the operator's words ("无回复", "CRC 错误"); empty when complete.
    QString problem() const;
};

// The serial port service of the window, with every exchange kept, so that the tool can judge the replies
// that the window's commands only show. Forwards everything to the port it wraps.
class TappedPort : public SerialPortService {
    Q_OBJECT
public:
    explicit TappedPort(SerialPortService& port, QObject* parent = nullptr);

    // The exchanges since the last clear, oldest first.
    const QList<Exchange>& exchanges() const { return m_exchanges; }
    void clearExchanges() { m_exchanges.clear(); }
    // The link's verdict on the reply of the last request.
    void judgeLast(ReplyStatus status);

    void setPortNumber(int number) override { m_port.setPortNumber(number); }
    int portNumber() const override { return m_port.portNumber(); }
    void setSettings(const QString& settings) override { m_port.setSettings(settings); }
    QString settings() const override { return m_port.settings(); }
    bool open(QString* reason) override { return m_port.open(reason); }
    void close() override { m_port.close(); }
    bool isOpen() const override { return m_port.isOpen(); }
    QString deviceName() const override { return m_port.deviceName(); }
    QString deviceFor(int number) const override { return m_port.deviceFor(number); }
    void mapDevice(int number, const QString& device) override { m_port.mapDevice(number, device); }
    void discardInput() override { m_port.discardInput(); }
    void discardOutput() override { m_port.discardOutput(); }
    bool write(const QByteArray& bytes) override;
    qint64 bytesWaiting() const override { return m_port.bytesWaiting(); }
    QByteArray readAll() override;
    void setReceiveThreshold(int bytes) override { m_port.setReceiveThreshold(bytes); }
    int receiveThreshold() const override { return m_port.receiveThreshold(); }

private:
    SerialPortService& m_port;
    QList<Exchange> m_exchanges;
};

} // namespace kt
