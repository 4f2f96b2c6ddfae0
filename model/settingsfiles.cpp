/*
 * Converts between the bytes of the settings files and their values, without opening a file
 * itself. Both parsers ask readSettingItems() for a fixed number of items and then narrow them to
 * integers, except the first item of parseModSet(), which stays a double. One bad item refuses the
 * whole content, so a caller does not get half-filled settings.
 */
#include "model/settingsfiles.h"

#include "model/numbertext.h"
#include "model/textfiles.h"

#include <cmath>
#include <limits>

namespace kt {

std::optional<QVector<double>> readSettingItems(const QByteArray& file, int count) {
    const QByteArrayView content = withoutByteOrderMark(file);
    QVector<double> values;
    qsizetype pos = 0;
    const qsizetype n = content.size();
    while (values.size() < count) {
        // Line ends are skipped here as well, which takes up the LF of a CR LF pair and blank
        // lines between items.
        while (pos < n && (content[pos] == ' ' || content[pos] == '\r' || content[pos] == '\n'))
            ++pos;
        if (pos >= n)
            return std::nullopt;
        qsizetype end = pos;
        while (end < n && content[end] != ',' && content[end] != '\r' && content[end] != '\n')
            ++end;
        const auto value = parseNumber(QString::fromLatin1(content.sliced(pos, end - pos)));
        // Two commas in a row make an empty item, which parseNumber() refuses: "3,,1" gives
        // nothing.
        if (!value)
            return std::nullopt;
        values << *value;
        // A comma is consumed with its item, while a line end is left for the skipping above. Text
        // after the last wanted item is not looked at.
        pos = end < n && content[end] == ',' ? end + 1 : end;
    }
    return values;
}

namespace {
// Whole-number items are taken as they are read into integers: rounded, halves to even.
template <typename Int> std::optional<Int> toInteger(double v) {
    const double r = std::nearbyint(v);
    // The limits are compared as doubles before the conversion, which would be undefined outside
    // them. For qint16, 32767.4 rounds to 32767 and fits, while 32767.5 rounds to 32768 and is
    // refused.
    if (r < double(std::numeric_limits<Int>::min()) || r > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return Int(r);
}
} // namespace

std::optional<CommSettings> parseCommSet(const QByteArray& content) {
    const auto items = readSettingItems(content, 2);
    if (!items)
        return std::nullopt;
    const auto port = toInteger<qint16>(items->at(0));
    const auto baud = toInteger<qint32>(items->at(1));
    if (!port || !baud)
        return std::nullopt;
    return CommSettings{*port, *baud};
}

std::optional<DeviceDefaults> parseModSet(const QByteArray& content) {
    const auto items = readSettingItems(content, 3);
    if (!items)
        return std::nullopt;
    const auto sensor2 = toInteger<qint16>(items->at(1));
    const auto station = toInteger<qint16>(items->at(2));
    if (!sensor2 || !station)
        return std::nullopt;
    return DeviceDefaults{items->at(0), *sensor2, *station};
}

QByteArray commSetLine(const CommSettings& settings) {
    return QByteArray::number(settings.commPortNumber) + ',' + QByteArray::number(settings.baudRate) + "\r\n";
}

QByteArray modSetLine(qint64 sensor1Type, qint64 sensor2Type, qint64 stationAddress) {
    return QByteArray::number(sensor1Type) + ',' + QByteArray::number(sensor2Type) + ',' +
           QByteArray::number(stationAddress) + "\r\n";
}

} // namespace kt
