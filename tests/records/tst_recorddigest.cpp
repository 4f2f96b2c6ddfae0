// The canonical text of a report's records and its SHA-256: the lines the README defines, values rounded to
// hundredths as the archive keeps them, records without a date left out.
#include "records/recorddigest.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

using namespace kt;

namespace {
RecordTable twoRecords() {
    RecordTable table;
    table.channelTypes = {1, 2};
    table.values.resize(2);
    const std::int64_t t = QDateTime(QDate(2024, 5, 17), QTime(8, 30), Qt::UTC).toSecsSinceEpoch();
    table.numbers = {1, 2, 3};
    table.timeTexts = {QString(), QString(), QString()};
    table.times = {t, RecordTable::kNoTime, t + 60};
    table.values[0] = {21.4999999, 20.0, std::nan("")};
    table.values[1] = {-3.05, 10.0, 55.0};
    return table;
}
} // namespace

TEST(RecordDigest, IsSha256OfTheDocumentedLines) {
    const RecordTable table = twoRecords();
    EXPECT_EQ(
        QString::fromUtf8(recordsCanonicalText(QStringLiteral("冷库一号"), table)),
        QStringLiteral("kt3650-records-1\nrecorder=冷库一号\ntypes=1,2\n2024-05-17T08:30:00,21.50,-3.05\n"
                       "2024-05-17T08:31:00,,55.00\n"));
    // sha256sum of the text above.
    EXPECT_EQ(recordsDigest(QStringLiteral("冷库一号"), table),
              QStringLiteral("d7ac6f7981cfdc7ce093c1e26b3fcbb87bc57d0b83300c8b57a87ea6245c40ca"));
}

TEST(RecordDigest, ChangesWithOneHundredthOfOneValueAndWithTheRecorder) {
    RecordTable table = twoRecords();
    const QString digest = recordsDigest(QStringLiteral("冷库一号"), table);
    EXPECT_NE(recordsDigest(QStringLiteral("冷库二号"), table), digest);
    table.values[1][2] = 55.01;
    EXPECT_NE(recordsDigest(QStringLiteral("冷库一号"), table), digest);
    table.values[1][2] = 55.001; // below the hundredths the archive keeps
    EXPECT_EQ(recordsDigest(QStringLiteral("冷库一号"), table), digest);
}
