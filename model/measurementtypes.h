#pragma once

#include <QString>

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

} // namespace kt
