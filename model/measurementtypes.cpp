#include "model/measurementtypes.h"

#include "model/mainmodel.h"

#include <array>
#include <cmath>

namespace kt {

namespace {
// The captions are exact, spaces included: code 7's caption ends in a space and its unit is a space.
const std::array<MeasurementType, 12>& table() {
    static const std::array<MeasurementType, 12> types{{
        {0, "土壤温度", "℃", 100},
        {1, "环境温度", "℃", 100},
        {2, "环境湿度", "%RH", 100},
        {3, "土壤水分", "%", 100},
        {4, "光 照 度", "LUX", 1},
        {5, "电 压 值", "V", 1000},
        {6, "电 流 值", "A", 1000},
        {7, "酸 碱 度 ", " ", 100},
        {8, "NH3 含量", "ppm", 100},
        {9, "H2S 含量", "ppm", 100},
        {10, "氧气含量", "%", 100},
        {11, "PM2.5 值", "ug/m3", 1},
    }};
    return types;
}

void applyChannel(MainModel& model, double code, int channel) {
    const auto type = measurementType(code);
    if (!type)
        return;
    model.setText(QStringLiteral("lblValue(%1)").arg(channel), type->caption);
    model.setText(QStringLiteral("lblUnit(%1)").arg(channel), type->unit);
    model.channelDivisor[channel] = static_cast<qint16>(type->divisor);
}
} // namespace

std::optional<MeasurementType> measurementType(double code) {
    if (!(code >= 0 && code <= 11) || std::floor(code) != code)
        return std::nullopt;
    return table()[static_cast<std::size_t>(code)];
}

void SetChannelLabels(MainModel& model) {
    applyChannel(model, model.sensor1Type, 0);
    applyChannel(model, model.sensor2Type, 1);
}

} // namespace kt
