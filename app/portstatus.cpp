/*
 * Words the state of the serial port for the status bar and keeps the tool tip of the port list in
 * step with the selection. Signals from the model and the link drive it, besides direct calls of
 * update(). One flag, m_connectionLost, overrides the normal text while the port is still open.
 */
#include "app/portstatus.h"

#include "app/mainmodel.h"
#include "link/link.h"

#include <QCoreApplication>

#include <utility>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::PortStatus)
};
constexpr FieldName kPortList{"Combo1"};

QString portAndDevice(int portNumber, const QString& device) {
    return QStringLiteral("COM%1 → %2").arg(portNumber).arg(device);
}
} // namespace

QString portStateText(int portNumber, const QString& device, const QString& settings, bool open) {
    if (!open)
        return Texts::tr("串口未打开（%1）").arg(portAndDevice(portNumber, device));
    // Shows only the part of the settings before the first comma: "9600,n,8,1" gives "9600".
    return Texts::tr("%1 %2 已打开").arg(portAndDevice(portNumber, device), settings.section(u',', 0, 0));
}

PortStatus::PortStatus(MainModel& model, Link& link, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_link(link) {
    connect(&m_model, &MainModel::selectionChanged, this, [this](const QString& name) {
        if (name == kPortList.toString())
            showSelectedDevice();
    });
    connect(&m_link, &Link::portLost, this, [this] {
        // A port that is already closed needs no flag, as the normal text then says so.
        m_connectionLost = m_link.port().isOpen();
        update();
    });
    connect(&m_link, &Link::requestStarted, this, [this] {
        // Clears the flag and redraws only if it was set, so ordinary requests cost no update.
        if (std::exchange(m_connectionLost, false))
            update();
    });
    showSelectedDevice();
}

void PortStatus::update() {
    const SerialPortService& port = m_link.port();
    // Closing the port drops the lost state, so it cannot reappear after the next opening.
    m_connectionLost = m_connectionLost && port.isOpen();
    m_model.setText("lblPortState", m_connectionLost
                                        ? Texts::tr("%1 网关连接已断开，下一条命令重新连接")
                                              .arg(portAndDevice(port.portNumber(), port.deviceName()))
                                        : portStateText(port.portNumber(), port.deviceName(), port.settings(),
                                                        port.isOpen()));
    showSelectedDevice();
}

void PortStatus::showSelectedDevice() {
    // List positions count from 0 and ports from 1: index 0 is COM1. A negative index means no
    // selection.
    const int index = m_model.selectedIndex(kPortList);
    m_model.setToolTip(kPortList, index < 0 ? Texts::tr("未选中列表中的串口号")
                                            : portAndDevice(index + 1, m_link.port().deviceFor(index + 1)));
}

} // namespace kt
