// The measurement type table as the live channels show it: caption, unit and divisor of every code, and the
// channels that keep what they show when a code matches nothing.
#include "app/channellabels.h"
#include "app/mainmodel.h"
#include "model/measurementtypes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kt;

namespace {

struct TypeRow {
    const char* name;
    int code;
    const char* caption;
    const char* unit;
    double ofRaw1234; // what a raw reading of 1234 stands for, worked out from the channel's resolution
};

// Every entry as the operator sees it, spaces included: code 7's caption ends in a space and its unit is one
// space. Hundredths of a degree, of a per cent or of pH; whole lux and µg/m³; thousandths of a volt or an
// ampere.
const TypeRow kTable[] = {
    {"soilTemperature", 0, "土壤温度", "℃", 12.34},   {"ambientTemperature", 1, "环境温度", "℃", 12.34},
    {"ambientHumidity", 2, "环境湿度", "%RH", 12.34}, {"soilMoisture", 3, "土壤水分", "%", 12.34},
    {"illuminance", 4, "光 照 度", "LUX", 1234},      {"voltage", 5, "电 压 值", "V", 1.234},
    {"current", 6, "电 流 值", "A", 1.234},           {"pH", 7, "酸 碱 度 ", " ", 12.34},
    {"ammonia", 8, "NH3 含量", "ppm", 12.34},         {"hydrogenSulfide", 9, "H2S 含量", "ppm", 12.34},
    {"oxygen", 10, "氧气含量", "%", 12.34},           {"pm25", 11, "PM2.5 值", "ug/m3", 1234},
};

class EveryType : public testing::TestWithParam<TypeRow> {};

TEST_P(EveryType, bothChannelsShowCaptionUnitAndDivisor) {
    const TypeRow& row = GetParam();
    MainModel model;
    ChannelSetup channels;
    channels.typeCodes = {double(row.code), double(static_cast<qint16>(row.code))};
    SetChannelLabels(model, channels);
    for (int channel = 0; channel < 2; ++channel) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(model.text(FieldArray("lblValue").at(channel)), QString::fromUtf8(row.caption));
        EXPECT_EQ(model.text(FieldArray("lblUnit").at(channel)), QString::fromUtf8(row.unit));
        ASSERT_NE(channels.divisors.at(std::size_t(channel)), 0);
        EXPECT_DOUBLE_EQ(1234.0 / channels.divisors.at(std::size_t(channel)), row.ofRaw1234);
    }
    EXPECT_EQ(channels.divisors[2], 0);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryType, testing::ValuesIn(kTable),
                         [](const testing::TestParamInfo<TypeRow>& info) {
                             return std::string(info.param.name);
                         });

struct UnknownRow {
    const char* name;
    double code;
};

const UnknownRow kUnknown[] = {
    {"negative", -1},  {"carbonDioxideOfTheHelpLabel", 12}, {"pt100OfTheHelpLabel", 13}, {"farAbove", 99},
    {"notWhole", 2.5},
};

class UnknownCode : public testing::TestWithParam<UnknownRow> {};

TEST_P(UnknownCode, keepsTheDesignCaptionsAtStart) {
    MainModel model;
    ChannelSetup channels;
    const double code = GetParam().code;
    // Channel 2's code is a whole number; a fraction is channel 1's case only.
    channels.typeCodes = {code, double(static_cast<qint16>(std::floor(code) == code ? code : -1))};
    SetChannelLabels(model, channels);
    EXPECT_EQ(model.text("lblValue(0)"), QStringLiteral("温度"));
    EXPECT_EQ(model.text("lblUnit(0)"), QStringLiteral("℃"));
    EXPECT_EQ(model.text("lblValue(1)"), QStringLiteral("湿度"));
    EXPECT_EQ(model.text("lblUnit(1)"), QStringLiteral("℃"));
    EXPECT_EQ(channels.divisors, (std::array<qint16, 3>{0, 0, 0}));
}

TEST_P(UnknownCode, keepsTheLastMatchLaterInTheRun) {
    MainModel model;
    ChannelSetup channels;
    channels.typeCodes = {3, 5};
    SetChannelLabels(model, channels);
    channels.typeCodes[0] = GetParam().code;
    SetChannelLabels(model, channels);
    EXPECT_EQ(model.text("lblValue(0)"), QStringLiteral("土壤水分"));
    EXPECT_EQ(model.text("lblUnit(0)"), QStringLiteral("%"));
    EXPECT_EQ(channels.divisors[0], 100);
    EXPECT_EQ(model.text("lblValue(1)"), QStringLiteral("电 压 值"));
    EXPECT_EQ(channels.divisors[1], 1000);
}

INSTANTIATE_TEST_SUITE_P(Codes, UnknownCode, testing::ValuesIn(kUnknown),
                         [](const testing::TestParamInfo<UnknownRow>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
