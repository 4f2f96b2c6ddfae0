#pragma once

#include <QString>

#include <array>
#include <optional>

namespace kt {

// One entry of the recorder's measurement type table.
struct MeasurementType {
    int code;
    QString caption;
    QString unit;
    int divisor;
};

// The type for a code, when the code is one of 0 to 11. Real-valued codes match only when whole.
std::optional<MeasurementType> measurementType(double code);

// A type's caption or unit ("土壤水分", "%RH", and the start captions "温度", "湿度") as the interface
// shows it, in the interface language; what the files hold stays the table's own text. Other texts come
// back as they are.
QString shownCaption(const QString& caption);
QString shownUnit(const QString& unit);

// The recorder's channels as the program serves them: the measurement type code each channel was given
// (ModSet.set, "保存设置", a registered recorder), the divisor of each channel's live readings, set from
// its type's entry, and the channels a record holds (its size in the record memory). Channel 1's code is
// kept as read, so a fraction stays a fraction and names no type; channel 2's is always whole.
struct ChannelSetup {
    std::array<double, 2> typeCodes{0, 0};
    std::array<qint16, 3> divisors{0, 0, 0}; // 0: the channel's live value is not shown
    int channelCount = 2;
};

} // namespace kt
