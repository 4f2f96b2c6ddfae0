// The recorder state's station as the station field gives it: at the start, after each change of the text
// and after an append, with the refusal of a text that names no station.
#include "app/mainmodel.h"
#include "app/stationfield.h"
#include "session/recorderstate.h"

#include <gtest/gtest.h>

using namespace kt;

namespace {

TEST(StationField, startsWithTheFieldsStation) {
    MainModel model;
    RecorderState recorder;
    const StationField field(model, recorder);
    EXPECT_EQ(recorder.station().byte, std::optional<std::uint8_t>(2));
}

struct Row {
    const char* text;
    std::optional<std::uint8_t> byte;
};

class StationTexts : public testing::TestWithParam<Row> {};

TEST_P(StationTexts, followEveryChange) {
    MainModel model;
    RecorderState recorder;
    const StationField field(model, recorder);
    const Row& row = GetParam();
    model.setText("txtStationID", QString::fromUtf8(row.text));
    EXPECT_EQ(recorder.station().byte, row.byte);
    if (!row.byte) {
        EXPECT_EQ(recorder.station().refusal, QStringLiteral("设备地址“%1”无效：应为1到250的整数，命令未发送")
                                                  .arg(QString::fromUtf8(row.text)));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, StationTexts,
                         testing::Values(Row{"1", 1}, Row{"250", 250}, Row{" 17 ", 17},
                                         Row{"251", std::nullopt}, Row{"0", std::nullopt},
                                         Row{"2.5", std::nullopt}, Row{"", std::nullopt},
                                         Row{"abc", std::nullopt}));

TEST(StationField, followsAnAppend) {
    MainModel model;
    RecorderState recorder;
    const StationField field(model, recorder);
    model.setText("txtStationID", QStringLiteral("1"));
    model.appendText("txtStationID", QStringLiteral("2"));
    EXPECT_EQ(recorder.station().byte, std::optional<std::uint8_t>(12));
}

} // namespace
