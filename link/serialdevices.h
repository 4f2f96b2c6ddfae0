#pragma once

#include <QList>
#include <QString>

namespace kt {

// A serial device present on this computer, as the port detection lists it.
struct SerialDevice {
    QString device;       // "/dev/ttyUSB0"
    QString stableName;   // "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", or empty
    QString manufacturer; // "FTDI"
    QString product;      // "FT232R USB UART"
    QString serialNumber; // "A50285BI"

    // The name to keep in ports.set: the stable one when there is one, since the kernel's numbering
    // changes when adapters are plugged in another order.
    QString preferredName() const { return stableName.isEmpty() ? device : stableName; }
    bool operator==(const SerialDevice&) const = default;
};

// The serial devices present: /dev/ttyUSB*, /dev/ttyACM* and /dev/ttyS* as the serial port layer reports
// them (it leaves out the ttyS entries without hardware), adapters it missed that exist in /dev, with the
// names under /dev/serial/by-id that point to them. Sorted by device name.
QList<SerialDevice> detectSerialDevices();

// The pieces, for tests: the devices reported, the extra device files found, and the folder of stable names
// (its links are resolved to the devices they point to).
QList<SerialDevice> mergeSerialDevices(const QList<SerialDevice>& reported, const QStringList& deviceFiles,
                                       const QString& stableNameFolder);

// One line for a list: "/dev/ttyUSB0  FTDI FT232R USB UART  序列号 A50285BI".
QString describeSerialDevice(const SerialDevice& device);

} // namespace kt
