#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace kt {

// The serial port as the program uses it: a numbered port ("COM" n) with line settings such as
// "9600,N,8,1", opened and closed on request, with non-blocking writes and a receive buffer that is
// read whole. Received bytes are buffered while the event loop runs; nothing is read by notification.
class SerialPortService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialPortService() override = default;

    virtual void setPortNumber(int number) = 0;
    virtual int portNumber() const = 0;
    // "9600,N,8,1": baud rate, parity, data bits, stop bits. Applied at the next open and, when the port is
    // open, at once.
    virtual void setSettings(const QString& settings) = 0;
    virtual QString settings() const = 0;

    // Opens the port named by the port number. On failure the port stays closed and *reason says why.
    [[nodiscard]] virtual bool open(QString* reason) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The device the port number stands for ("/dev/ttyS3" for COM4), for the operator's information.
    virtual QString deviceName() const = 0;
    // The device that a port number stands for; deviceName() is that of portNumber().
    virtual QString deviceFor(int number) const = 0;
    // From the next opening on, the port number stands for the device.
    virtual void mapDevice(int number, const QString& device) = 0;

    virtual void discardInput() = 0;
    virtual void discardOutput() = 0;
    // Queues the bytes for sending and returns at once; false when the port refused them.
    [[nodiscard]] virtual bool write(const QByteArray& bytes) = 0;
    virtual qint64 bytesWaiting() const = 0;
    // Every byte received so far; removes them from the buffer.
    virtual QByteArray readAll() = 0;
    // The number of bytes a reply is expected to have. Informational: nothing waits on it.
    virtual void setReceiveThreshold(int bytes) = 0;
    virtual int receiveThreshold() const = 0;

signals:
    // Bytes came in. A hint for waits that end with the reply: a port that never says so is polled.
    void bytesArrived();
    // The open port stopped working (the device vanished, an I/O error); a serial port is closed now, a
    // network port connects again at the next write.
    void portLost(const QString& reason);
};

} // namespace kt
