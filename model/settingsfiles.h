#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

namespace kt {

// comm.set and ModSet.set: one line of comma-separated decimal numbers ended by CR LF, rewritten whole.

struct CommSettings {
    qint16 commPortNumber;
    qint32 baudRate;
};

struct DeviceDefaults {
    double sensor1Type;
    qint16 sensor2Type;
    qint16 stationAddress;
};

// The first `count` items of the text: items are separated by commas or line ends (CR LF, LF or CR), spaces
// before an item are skipped, a leading UTF-8 byte order mark is not part of the first item. Nothing when an
// item is missing or is not a number.
std::optional<QVector<double>> readSettingItems(const QByteArray& content, int count);

// Nothing when the content is short, garbled or out of the values' ranges.
std::optional<CommSettings> parseCommSet(const QByteArray& content);
std::optional<DeviceDefaults> parseModSet(const QByteArray& content);

// "4,9600\r\n" and "3,2,1\r\n".
QByteArray commSetLine(const CommSettings& settings);
QByteArray modSetLine(qint64 sensor1Type, qint64 sensor2Type, qint64 stationAddress);

} // namespace kt
