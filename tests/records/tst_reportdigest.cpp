// The canonical texts of a report's profiles and content and their SHA-256, as the README defines them, and
// the coverage of a period by its records: every stretch longer than 1.5 intervals without records.
#include "records/coverage.h"
#include "records/reportdigest.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace kt;

namespace {
// Equals 1715934600, the number that stands as from= in the canonical profile text below; moving
// this moment changes that text and its digest, and shifts the coverage cases as a whole.
const std::int64_t kMay17 = QDateTime(QDate(2024, 5, 17), QTime(8, 30), Qt::UTC).toSecsSinceEpoch();

// The two profiles leave different fields unset, so the expected text shows both a value and its
// absence: a missing start, limit or date becomes "-", while an empty place or certificate stays
// empty.
TableAnalysis twoChannelsJudged() {
    ChannelProfile first;
    // The semicolon also separates fields in the canonical text, so it has to come out there as
    // "\;".
    first.place = QStringLiteral("冷库 2 号;上层");
    first.low = 2;
    first.high = 8;
    first.alarmDelayMinutes = 30;
    // Neither -0.3 nor 1.002 is exact in binary; the text must still carry these short decimals,
    // or the digest would differ.
    first.calibration.offset = -0.3;
    first.calibration.gain = 1.002;
    first.calibration.certificate = QStringLiteral("JZ-1");
    first.calibration.calibrated = QDate(2024, 7, 1);
    ChannelProfile humidity;
    humidity.validFrom = kMay17;
    humidity.low = 35;
    humidity.cumulative = true;
    humidity.calibration.due = QDate(2025, 7, 1);
    TableAnalysis analysis;
    analysis.channels.resize(2);
    // Channels count from 0 here but from 1 in the text, so this one is printed as channel=1.
    analysis.channels[0].channel = 0;
    analysis.channels[0].profiles = {first};
    analysis.channels[1].channel = 1;
    analysis.channels[1].profiles = {humidity};
    return analysis;
}

// Readings a minute apart at the given minutes after 2024-05-17 08:30.
RecordTable readingsAt(const QVector<int>& minutes) {
    RecordTable table;
    table.channelTypes = {1};
    // One empty column for the single channel; the loop appends to values[0], which must exist
    // even when there are no minutes.
    table.values = {{}};
    for (const int m : minutes) {
        table.numbers << int(table.numbers.size()) + 1;
        table.times << kMay17 + 60 * m;
        table.values[0] << 5.0;
    }
    return table;
}
} // namespace

TEST(ReportDigest, ProfilesAreTheDocumentedLines) {
    const TableAnalysis analysis = twoChannelsJudged();
    EXPECT_EQ(QString::fromUtf8(profilesCanonicalText(analysis)),
              QStringLiteral("kt3650-profiles-1\n"
                             "channel=1;from=-;place=冷库 2 号\\;上层;low=2;high=8;delay=30;cumulative=0;"
                             "offset=-0.3;gain=1.002;certificate=JZ-1;calibrated=2024-07-01;due=-\n"
                             "channel=2;from=1715934600;place=;low=35;high=-;delay=0;cumulative=1;offset=0;"
                             "gain=1;certificate=;calibrated=-;due=2025-07-01\n"));
    // sha256sum of the text above.
    EXPECT_EQ(profilesDigest(analysis),
              QStringLiteral("bbf9936b9b839b2db55785ac311c5c499449c988305d02e38f76e84a11b3f938"));
}

TEST(ReportDigest, ContentIsTheDocumentedLinesAndChangesWithEachPart) {
    // The figures are given with recorder first, yet the expected text has interval_s first,
    // because QJsonObject keeps its keys sorted. Insertion order therefore doesn't affect the
    // digest.
    const ReportStatedContent content{
        QString(64, u'a'), QString(64, u'b'),
        QJsonObject{{"recorder", QStringLiteral("冷库一号")}, {"interval_s", 60}},
        QStringLiteral("kt3650ctl"), QStringLiteral("1.0")};
    EXPECT_EQ(QString::fromUtf8(reportCanonicalText(content)),
              QStringLiteral("kt3650-report-1\nrecords=%1\nprofiles=%2\n"
                             "figures={\"interval_s\":60,\"recorder\":\"冷库一号\"}\nprogram=kt3650ctl 1.0\n")
                  .arg(QString(64, u'a'), QString(64, u'b')));
    const QString digest = reportContentDigest(content);
    EXPECT_EQ(digest, QStringLiteral("aebf8f5033365b34b343891f820816be320f391679489f0f5e93fd6cf0bfe603"));
    // Each variant starts again from content, so a changed digest can be put down to one altered
    // part.
    ReportStatedContent other = content;
    other.profilesDigest = QString(64, u'c');
    EXPECT_NE(reportContentDigest(other), digest);
    other = content;
    other.figures.insert("interval_s", 120);
    EXPECT_NE(reportContentDigest(other), digest);
    other = content;
    other.version = QStringLiteral("1.1");
    EXPECT_NE(reportContentDigest(other), digest);
}

struct CoverageCase {
    const char* name;
    QVector<int> minutes; // readings, minutes after 08:30
    int fromMinute;       // the period, minutes after 08:30 (its end the second before toMinute + 1)
    int toMinute;
    std::int64_t covered;                        // seconds
    QVector<std::pair<int, int>> missingMinutes; // each stretch's ends
};

class Coverage : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(Coverage, NamesEveryStretchWithoutRecords) {
    const CoverageCase& c = GetParam();
    const std::int64_t from = kMay17 + 60 * c.fromMinute;
    // The last second belongs to the period, hence the + 1 below: minutes 0 to 3 make 181 seconds,
    // of which four readings cover 180.
    const std::int64_t to = kMay17 + 60 * c.toMinute;
    const PeriodCoverage coverage = periodCoverage(readingsAt(c.minutes), from, to, 60);
    EXPECT_EQ(coverage.coveredSeconds, c.covered);
    EXPECT_EQ(coverage.periodSeconds(), to - from + 1);
    // Stops the test on a differing count, since the loop indexes both lists by the same i.
    ASSERT_EQ(coverage.missing.size(), c.missingMinutes.size());
    for (qsizetype i = 0; i < coverage.missing.size(); ++i) {
        EXPECT_EQ(coverage.missing[i].from, kMay17 + 60 * c.missingMinutes[i].first) << i;
        EXPECT_EQ(coverage.missing[i].to, kMay17 + 60 * c.missingMinutes[i].second) << i;
    }
}

// Covered and missing seconds need not add up to the period. With readings at 1 and 2 in a period
// from 0, the first 60 s are within the 90 s allowed, so they're not missing, but only the 60 s
// between the readings count as covered. A missing stretch runs from reading to reading or to the
// period's edge, as 1 to 3 in "inside".
INSTANTIATE_TEST_SUITE_P(
    Periods, Coverage,
    ::testing::Values(CoverageCase{"whole", {0, 1, 2, 3}, 0, 3, 180, {}},
                      // A step of 90 s is 1.5 intervals: no stretch; 2 minutes is one.
                      CoverageCase{"inside", {0, 1, 3, 4}, 0, 4, 120, {{1, 3}}},
                      CoverageCase{"start and end", {10, 11, 12}, 0, 30, 120, {{0, 10}, {12, 30}}},
                      CoverageCase{"one minute short at the start", {1, 2}, 0, 2, 60, {}},
                      CoverageCase{"none", {}, 0, 60, 0, {{0, 60}}},
                      CoverageCase{"outside the period", {100, 101}, 0, 60, 0, {{0, 60}}}),
    [](const ::testing::TestParamInfo<CoverageCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "start and
        // end" becomes "start_and_end"; names must also stay unique.
        std::string name = info.param.name;
        for (char& ch : name)
            ch = ch == ' ' ? '_' : ch;
        return name;
    });
