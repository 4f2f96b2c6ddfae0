#pragma once

#include "link/serialport.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <functional>

namespace kt {

// A serial port in memory: what the program writes is recorded, replies are queued by the test and
// become readable when the event loop runs (as a real port's bytes arrive during a wait).
class FakeSerialPort : public SerialPortService {
    Q_OBJECT
public:
    using SerialPortService::SerialPortService;

    void setPortNumber(int number) override { m_number = number; }
    int portNumber() const override { return m_number; }
    void setSettings(const QString& settings) override { m_settings = settings; }
    QString settings() const override { return m_settings; }
    [[nodiscard]] bool open(QString* reason) override;
    // Like a real port, closing drops what was received.
    void close() override {
        m_open = false;
        m_input.clear();
    }
    bool isOpen() const override { return m_open; }
    QString deviceName() const override { return deviceFor(m_number); }
    QString deviceFor(int number) const override {
        return m_devices.value(number, QStringLiteral("fake%1").arg(number));
    }
    void mapDevice(int number, const QString& device) override { m_devices.insert(number, device); }
    void discardInput() override { m_input.clear(); }
    void discardOutput() override {}
    [[nodiscard]] bool write(const QByteArray& bytes) override;
    qint64 bytesWaiting() const override { return m_input.size(); }
    QByteArray readAll() override { return std::exchange(m_input, {}); }
    void setReceiveThreshold(int bytes) override { m_threshold = bytes; }
    int receiveThreshold() const override { return m_threshold; }

    // Test side.
    void setOpenable(bool openable, const QString& reason = QStringLiteral("busy")) {
        m_openable = openable;
        m_failReason = reason;
    }
    // Takes every frame written instead of the queued replies: a recorder at the other end of the line.
    void setPeer(std::function<void(const QByteArray&)> peer) { m_peer = std::move(peer); }
    // Bytes that arrive right after the next write (delivered by the event loop).
    void queueReply(const QByteArray& reply) { m_replies.append(reply); }
    // Bytes that arrive now, as if from the line.
    void deliver(const QByteArray& bytes) {
        m_input.append(bytes);
        emit bytesArrived();
    }
    QList<QByteArray> written() const { return m_written; }
    void loseDevice(const QString& reason);

private:
    int m_number = 1;
    QMap<int, QString> m_devices;
    QString m_settings = QStringLiteral("9600,N,8,1");
    bool m_open = false;
    bool m_openable = true;
    QString m_failReason;
    QByteArray m_input;
    int m_threshold = 1;
    QList<QByteArray> m_replies;
    QList<QByteArray> m_written;
    std::function<void(const QByteArray&)> m_peer;
};

} // namespace kt
