/*
 * Lists the serial devices found on the computer together with the network addresses that port
 * numbers stand for, and binds a chosen one to the COM number selected in the port list.
 * detectPorts fills m_found and the window's list in the same order, so useSelectedDevice can take
 * the selected row as an index into m_found. saveMapping writes ports.set before it changes the
 * live mapping, and the port selection runs again only when both are done.
 */
#include "app/serialdevicecommands.h"

#include "app/mainmodel.h"
#include "link/link.h"
#include "link/networkline.h"
#include "link/portmap.h"
#include "model/programenvironment.h"
#include "model/textfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

namespace kt {

Q_DECLARE_LOGGING_CATEGORY(lcApp)

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::SerialDeviceCommands)
};
constexpr FieldName kList{"lstSerialDevices"};
constexpr FieldName kPortList{"Combo1"};

// The list entry: the device with maker, product and serial number, then its stable name on a line of its
// own.
QString entryText(const SerialDevice& device) {
    const QString line = describeSerialDevice(device);
    return device.stableName.isEmpty() ? line : line + QStringLiteral("\n    ") + device.stableName;
}
} // namespace

SerialDeviceCommands::SerialDeviceCommands(MainModel& model, Link& link, const ProgramEnvironment& env,
                                           std::function<void()> selectPort)
    : m_model(model)
    , m_link(link)
    , m_env(env)
    , m_selectPort(std::move(selectPort)) {}

void SerialDeviceCommands::wire() {
    m_model.setCommand(QStringLiteral("cmdDetectPorts"), [this] { detectPorts(); });
    m_model.setCommand(QStringLiteral("cmdUseDevice"), [this] { useSelectedDevice(); });
    m_model.setCommand(kList.toString(), [this] { useSelectedDevice(); });
}

// The row in the port list gives the port number, so row 0 asks for the device of COM1. If COM3
// and COM7 stand for the same address, it is returned once.
QList<SerialDevice> SerialDeviceCommands::networkPorts() const {
    QList<SerialDevice> ports;
    const QStringList numbers = m_model.items(kPortList);
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const QString device = m_link.port().deviceFor(int(i + 1));
        if (NetworkAddress::parse(device) &&
            std::none_of(ports.cbegin(), ports.cend(),
                         [&](const SerialDevice& d) { return d.device == device; }))
            ports << SerialDevice{device, {}, {}, Texts::tr("网络网关"), {}};
    }
    return ports;
}

void SerialDeviceCommands::detectPorts() {
    // Rows of the list and indexes of m_found must stay equal, as useSelectedDevice relies on it;
    // both are replaced together here.
    m_found = m_detect() + networkPorts();
    QStringList entries;
    for (const SerialDevice& device : std::as_const(m_found))
        entries << entryText(device);
    m_model.setItems(kList, entries);
    m_model.setText(kList, {});
    m_model.setVisible("FrameDevices", true);
    qCInfo(lcApp) << "serial devices found:" << entries.size();
    if (m_found.isEmpty()) {
        m_model.note(Texts::tr("未检测到串口设备"));
        return;
    }
    m_model.note(Texts::tr("检测到 %1 个串口设备").arg(m_found.size()));

    // The device that the selected port number already stands for is the list's selection.
    const int portIndex = m_model.selectedIndex(kPortList);
    if (portIndex < 0)
        return;
    const QString mapped = m_link.port().deviceFor(portIndex + 1);
    // The canonical path resolves symbolic links, so a stable link name and the device node it
    // points to compare equal. A network address is no path and is compared as text.
    const QString current = NetworkAddress::parse(mapped) ? mapped : QFileInfo(mapped).canonicalFilePath();
    for (qsizetype i = 0; i < m_found.size(); ++i) {
        const QString& found = m_found.at(i).device;
        const QString candidate = NetworkAddress::parse(found) ? found : QFileInfo(found).canonicalFilePath();
        // canonicalFilePath is empty for a path that does not exist; without this check two
        // missing devices would count as the same one.
        if (!current.isEmpty() && candidate == current) {
            m_model.setSelectedIndex(kList, int(i));
            break;
        }
    }
}

void SerialDeviceCommands::refuse(const QString& text, const QString& informative) {
    m_model.showMessage({Texts::tr("系统提示"), text, Message::Icon::Warning, informative});
}

void SerialDeviceCommands::useSelectedDevice() {
    const int deviceIndex = m_model.selectedIndex(kList);
    // Covers both no selection (-1) and a row beyond the last detection.
    if (deviceIndex < 0 || deviceIndex >= m_found.size()) {
        refuse(Texts::tr("请先在检测到的串口设备中选择一个。"));
        return;
    }
    const int portIndex = m_model.selectedIndex(kPortList);
    if (portIndex < 0) {
        refuse(Texts::tr("请先在“串口号”列表中选择要对应此设备的串口号。"));
        return;
    }
    if (!saveMapping(portIndex + 1, m_found.at(deviceIndex).preferredName()))
        return;
    m_selectPort();
}

bool SerialDeviceCommands::saveMapping(int portNumber, const QString& device) {
    // Reopening the port in the middle of another command's exchange would cut that exchange off.
    const auto scope = m_link.beginCommand(Texts::tr("使用所选设备"));
    // The scope is held until the function returns, so the file rewrite and the new mapping fall
    // under one command.
    if (!scope)
        return false;
    if (device.contains(u'"')) {
        refuse(Texts::tr("设备名含有双引号，无法保存到 ports.set。"), device);
        return false;
    }

    const QString path = m_env.filePath(QStringLiteral("ports.set"));
    QString error;
    QByteArray content;
    // A missing file is no error: the entry is then added to empty content. A file that exists but
    // cannot be opened ends the save, because writing from empty content would drop its other
    // entries.
    if (QFile::exists(path)) {
        content = readWholeFile(path, &error);
        if (!error.isEmpty()) {
            qCWarning(lcApp) << "cannot read" << path << error;
            refuse(Texts::tr("串口对应关系未保存。"),
                   QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error));
            return false;
        }
    }
    // Saved before mapDevice: when the write fails, the running program keeps the mapping that
    // ports.set still holds.
    if (!writeFileAtomically(path, portsSetWithEntry(content, portNumber, device), &error)) {
        qCWarning(lcApp) << "cannot write" << path << error;
        refuse(Texts::tr("串口对应关系未保存。"),
               QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    m_link.port().mapDevice(portNumber, device);
    qCInfo(lcApp) << "COM" << portNumber << "now stands for" << device;
    m_model.note(Texts::tr("COM%1 → %2 已保存到 ports.set").arg(portNumber).arg(device));
    return true;
}

} // namespace kt
