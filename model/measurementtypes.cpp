/*
 * Holds the fixed table of measurement types, finds an entry by its code and translates captions
 * and units for display. The lookup hands out the table's own text, and the two display functions
 * use that same text as their translation key. Translation therefore happens only at display time
 * and leaves the table as it is.
 */
#include "model/measurementtypes.h"

#include <QCoreApplication>

#include <array>
#include <cmath>

namespace kt {

namespace {
// The captions and units are the files' and the command line's JSON texts: the window shows their
// translation (shownCaption, shownUnit). They are exact, spaces included: code 7's caption ends in a space
// and its unit is a space.
const std::array<MeasurementType, 12>& table() {
    // An entry's position must equal its code, because measurementType() indexes the table and
    // does not search it. QT_TRANSLATE_NOOP only marks a literal for the translation tools; its
    // context has to match the one given to translate() below.
    static const std::array<MeasurementType, 12> types{{
        {0, QT_TRANSLATE_NOOP("kt::MeasurementType", "土壤温度"),
         QT_TRANSLATE_NOOP("kt::MeasurementType", "℃"), 100},
        {1, QT_TRANSLATE_NOOP("kt::MeasurementType", "环境温度"),
         QT_TRANSLATE_NOOP("kt::MeasurementType", "℃"), 100},
        {2, QT_TRANSLATE_NOOP("kt::MeasurementType", "环境湿度"),
         QT_TRANSLATE_NOOP("kt::MeasurementType", "%RH"), 100},
        {3, QT_TRANSLATE_NOOP("kt::MeasurementType", "土壤水分"),
         QT_TRANSLATE_NOOP("kt::MeasurementType", "%"), 100},
        {4, QT_TRANSLATE_NOOP("kt::MeasurementType", "光 照 度"),
         QT_TRANSLATE_NOOP("kt::MeasurementType", "LUX"), 1},
        {5, QT_TRANSLATE_NOOP("kt::MeasurementType", "电 压 值"),
         QT_TRANSLATE_NOOP("kt::MeasurementType", "V"), 1000},
        {6, QT_TRANSLATE_NOOP("kt::MeasurementType", "电 流 值"),
         QT_TRANSLATE_NOOP("kt::MeasurementType", "A"), 1000},
        {7, QT_TRANSLATE_NOOP("kt::MeasurementType", "酸 碱 度 "),
         QT_TRANSLATE_NOOP("kt::MeasurementType", " "), 100},
        {8, QT_TRANSLATE_NOOP("kt::MeasurementType", "NH3 含量"),
         QT_TRANSLATE_NOOP("kt::MeasurementType", "ppm"), 100},
        {9, QT_TRANSLATE_NOOP("kt::MeasurementType", "H2S 含量"),
         QT_TRANSLATE_NOOP("kt::MeasurementType", "ppm"), 100},
        {10, QT_TRANSLATE_NOOP("kt::MeasurementType", "氧气含量"),
         QT_TRANSLATE_NOOP("kt::MeasurementType", "%"), 100},
        {11, QT_TRANSLATE_NOOP("kt::MeasurementType", "PM2.5 值"),
         QT_TRANSLATE_NOOP("kt::MeasurementType", "ug/m3"), 1},
    }};
    return types;
}

} // namespace

std::optional<MeasurementType> measurementType(double code) {
    // The negated range test also rejects NaN, for which each comparison is false, and it runs
    // before the cast to an index. 3.0 gives entry 3; 2.5 has the floor 2 and gives nothing.
    if (!(code >= 0 && code <= 11) || std::floor(code) != code)
        return std::nullopt;
    return table()[static_cast<std::size_t>(code)];
}

QString shownCaption(const QString& caption) {
    return QCoreApplication::translate("kt::MeasurementType", caption.toUtf8().constData());
}

QString shownUnit(const QString& unit) {
    return QCoreApplication::translate("kt::MeasurementType", unit.toUtf8().constData());
}

} // namespace kt
