/*
 * Finds the serial ports that can be offered to the operator and describes them in text.
 * detectSerialDevices gathers what Qt reports and the adapter files in /dev; mergeSerialDevices
 * joins the two lists, adds the lasting names from the by-id links and sorts the result.
 */
#include "link/serialdevices.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <QCoreApplication>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::SerialDevices)
};
const QStringList kDevicePatterns{QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*"),
                                  QStringLiteral("ttyS*")};

bool isListedKind(const QString& device) {
    const QString name = QFileInfo(device).fileName();
    return std::any_of(kDevicePatterns.begin(), kDevicePatterns.end(), [&](const QString& pattern) {
        // The pattern without its star must be followed by at least one character, so "ttyS0"
        // passes and "ttyS" does not. A pattern added to the list must end in its only star.
        return name.startsWith(pattern.chopped(1)) && name.size() > pattern.size() - 1;
    });
}
// "/dev/ttyUSB10" as ("/dev/ttyUSB", 10), so that ttyUSB2 comes before ttyUSB10.
std::pair<QString, qulonglong> numberedName(const QString& device) {
    qsizetype digits = device.size();
    while (digits > 0 && device.at(digits - 1).isDigit())
        --digits;
    // A name without final digits gets number 0, as toULongLong gives 0 for empty text.
    return {device.left(digits), device.mid(digits).toULongLong()};
}
} // namespace

QList<SerialDevice> mergeSerialDevices(const QList<SerialDevice>& reported, const QStringList& deviceFiles,
                                       const QString& stableNameFolder) {
    QList<SerialDevice> devices;
    const auto add = [&](const SerialDevice& d) {
        // The first entry for a device path wins. The reported ones are added first because they
        // carry maker, product and serial number; a bare device file only fills a gap.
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
    // The System flag is needed because the links lead to device files, not regular ones. A folder
    // that does not exist lists nothing, which leaves the stable names empty.
    for (const QFileInfo& link : folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(link.symLinkTarget()).canonicalFilePath();
        for (SerialDevice& d : devices) {
            // Both sides are resolved to their canonical path, so a device path that is itself a
            // link still matches. When several links lead to one device, the first listed keeps
            // its place.
            if (d.stableName.isEmpty() && QFileInfo(d.device).canonicalFilePath() == target)
                d.stableName = link.absoluteFilePath();
        }
    }

    std::sort(devices.begin(), devices.end(), [](const SerialDevice& a, const SerialDevice& b) {
        // Pairs compare by prefix first, then by number: ttyACM ports come before ttyS, and those
        // before ttyUSB.
        return numberedName(a.device) < numberedName(b.device);
    });
    return devices;
}

QList<SerialDevice> detectSerialDevices() {
    QList<SerialDevice> reported;
    // Built-in ttyS ports can enter the list only here. The empty second field is the stable name,
    // which mergeSerialDevices fills in.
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
    // A product equal to the maker is not repeated, and without a maker the product stands alone.
    if (!device.product.isEmpty() && device.product != maker)
        maker = maker.isEmpty() ? device.product : maker + u' ' + device.product;
    if (!maker.isEmpty())
        parts << maker;
    if (!device.serialNumber.isEmpty())
        parts << Texts::tr("序列号 %1").arg(device.serialNumber);
    return parts.join(QStringLiteral("  "));
}

} // namespace kt
