#include "link/serialdevices.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

namespace kt {

namespace {
const QStringList kDevicePatterns{QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*"),
                                  QStringLiteral("ttyS*")};

bool isListedKind(const QString& device) {
    const QString name = QFileInfo(device).fileName();
    return std::any_of(kDevicePatterns.begin(), kDevicePatterns.end(), [&](const QString& pattern) {
        return name.startsWith(pattern.chopped(1)) && name.size() > pattern.size() - 1;
    });
}
} // namespace

QList<SerialDevice> mergeSerialDevices(const QList<SerialDevice>& reported, const QStringList& deviceFiles,
                                       const QString& stableNameFolder) {
    QList<SerialDevice> devices;
    const auto add = [&](const SerialDevice& d) {
        const bool known = std::any_of(devices.begin(), devices.end(),
                                       [&](const SerialDevice& other) { return other.device == d.device; });
        if (!known && isListedKind(d.device) && QFileInfo::exists(d.device))
            devices << d;
    };
    for (const SerialDevice& d : reported)
        add(d);
    for (const QString& file : deviceFiles)
        add(SerialDevice{file, {}, {}, {}, {}});

    const QDir folder(stableNameFolder);
    for (const QFileInfo& link : folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(link.symLinkTarget()).canonicalFilePath();
        for (SerialDevice& d : devices) {
            if (d.stableName.isEmpty() && QFileInfo(d.device).canonicalFilePath() == target)
                d.stableName = link.absoluteFilePath();
        }
    }

    QCollator natural;
    natural.setNumericMode(true);
    std::sort(devices.begin(), devices.end(), [&](const SerialDevice& a, const SerialDevice& b) {
        return natural.compare(a.device, b.device) < 0;
    });
    return devices;
}

QList<SerialDevice> detectSerialDevices() {
    QList<SerialDevice> reported;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        reported << SerialDevice{
            info.systemLocation(), {}, info.manufacturer(), info.description(), info.serialNumber()};
    // Adapters only: every kernel has ttyS0 to ttyS31 in /dev, with or without a UART behind them.
    QStringList files;
    const QDir dev(QStringLiteral("/dev"));
    for (const QString& name :
         dev.entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")}, QDir::System | QDir::Files))
        files << dev.absoluteFilePath(name);
    return mergeSerialDevices(reported, files, QStringLiteral("/dev/serial/by-id"));
}

QString describeSerialDevice(const SerialDevice& device) {
    QStringList parts{device.device};
    QString maker = device.manufacturer;
    if (!device.product.isEmpty() && device.product != maker)
        maker = maker.isEmpty() ? device.product : maker + u' ' + device.product;
    if (!maker.isEmpty())
        parts << maker;
    if (!device.serialNumber.isEmpty())
        parts << QStringLiteral("序列号 %1").arg(device.serialNumber);
    return parts.join(QStringLiteral("  "));
}

} // namespace kt
