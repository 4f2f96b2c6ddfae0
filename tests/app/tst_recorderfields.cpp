// The recorder state as the window's fields give it: the station at the start, after each change of the text
// and after an append, with the refusal of a text that names no station; the record count as its number
// reads and rounded down.
#include "app/mainmodel.h"
#include "app/recorderfields.h"
#include "session/recorderstate.h"

#include <gtest/gtest.h>

using namespace kt;

namespace {

// No text is set here: constructing RecorderFields is enough to hand the model's initial station,
// 2, to the recorder state.
TEST(RecorderFields, startsWithTheFieldsStation) {
    MainModel model;
    RecorderState recorder;
    const RecorderFields field(model, recorder);
    EXPECT_EQ(recorder.station().byte, std::optional<std::uint8_t>(2));
}

// One station text and the byte it must give; an empty byte means that the text is refused.
struct Row {
    const char* text;
    std::optional<std::uint8_t> byte;
};

class StationTexts : public testing::TestWithParam<Row> {};

TEST_P(StationTexts, followEveryChange) {
    MainModel model;
    RecorderState recorder;
    // Named and declared last, so it follows the model until the test ends and goes before the two
    // objects it connects.
    const RecorderFields field(model, recorder);
    const Row& row = GetParam();
    model.setText("txtStationID", QString::fromUtf8(row.text));
    EXPECT_EQ(recorder.station().byte, row.byte);
    // A refused text is kept word for word, so that a message can quote it.
    if (!row.byte) {
        EXPECT_EQ(recorder.station().invalidText, QString::fromUtf8(row.text));
    }
}

// The rows mark the edges: 1 and 250 are accepted, 0 and 251 refused. Spaces around the number do
// not matter, but a fraction, an empty text or letters name no station.
INSTANTIATE_TEST_SUITE_P(Texts, StationTexts,
                         testing::Values(Row{"1", 1}, Row{"250", 250}, Row{" 17 ", 17},
                                         Row{"251", std::nullopt}, Row{"0", std::nullopt},
                                         Row{"2.5", std::nullopt}, Row{"", std::nullopt},
                                         Row{"abc", std::nullopt}));

// The station is read from the whole text after the append: "1" and "2" give 12, not 2.
TEST(RecorderFields, followsAnAppend) {
    MainModel model;
    RecorderState recorder;
    const RecorderFields field(model, recorder);
    model.setText("txtStationID", QStringLiteral("1"));
    model.appendText("txtStationID", QStringLiteral("2"));
    EXPECT_EQ(recorder.station().byte, std::optional<std::uint8_t>(12));
}

// The same count in two forms: as the number reads, and rounded down to an integer. Either is
// empty where it cannot be given.
struct CountRow {
    const char* text;
    std::optional<double> records;
    std::optional<std::int64_t> whole;
};

class RecordCounts : public testing::TestWithParam<CountRow> {};

TEST_P(RecordCounts, followEveryChange) {
    MainModel model;
    RecorderState recorder;
    const RecorderFields fields(model, recorder);
    const CountRow& row = GetParam();
    model.setText("txtRecord", QString::fromUtf8(row.text));
    EXPECT_EQ(recorder.records(), row.records);
    EXPECT_EQ(recorder.wholeRecords(), row.whole);
}

// Rounding goes down and not towards zero, so -3.5 becomes -4. 1e19 is a readable number but
// exceeds the largest 64-bit integer, about 9.22e18, so it has no whole count.
INSTANTIATE_TEST_SUITE_P(Texts, RecordCounts,
                         testing::Values(CountRow{"5466", 5466, 5466}, CountRow{"2.7", 2.7, 2},
                                         CountRow{"-3.5", -3.5, -4}, CountRow{"", std::nullopt, std::nullopt},
                                         CountRow{"12a", std::nullopt, std::nullopt},
                                         CountRow{"10000000000000000000", 1e19, std::nullopt}));

// The initial field counts as zero records, which differs from the empty result of an unreadable
// text.
TEST(RecorderFields, startsWithTheFieldsRecordCount) {
    MainModel model;
    RecorderState recorder;
    const RecorderFields fields(model, recorder);
    EXPECT_EQ(recorder.wholeRecords(), std::optional<std::int64_t>(0));
}

} // namespace
