#pragma once

#include <QObject>
#include <QString>

namespace kt {

class MainModel;
class Link;

// "COM1 → /dev/ttyUSB0 9600 已打开", or "串口未打开（COM1 → /dev/ttyUSB0）" for the port last tried.
QString portStateText(int portNumber, const QString& device, const QString& settings, bool open);

// The serial port's state in the status bar field lblPortState, and the device of the selected entry of the
// port list as the list's tool tip. Follows the port list's selection and a port lost in use by itself (a
// gateway whose connection was lost: "网关连接已断开" until the next request); the controller calls update()
// after every opening or closing.
class PortStatus : public QObject {
    Q_OBJECT
public:
    PortStatus(MainModel& model, Link& link, QObject* parent = nullptr);

    void update();

private:
    void showSelectedDevice();

    MainModel& m_model;
    Link& m_link;
    // A gateway's connection was lost while its port stays open: shown as lost until a request goes out.
    bool m_connectionLost = false;
};

} // namespace kt
