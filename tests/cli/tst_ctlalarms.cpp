// kt3650ctl alarms: the archive's alarms as lines and as JSON with its exact keys, names and comments with
// line breaks, quotes and %1 intact.
#include "archive/archive.h"
#include "tests/cli/ctlprocess.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kt;

namespace {

// The recorder name of both alarms. The quotes and the line break need escaping in JSON, and the
// %1 would be replaced if the name were ever used as the pattern of QString::arg(), so comparing
// it whole catches either slip.
const QString kHostile = QStringLiteral("冷库 \"A\"\n%1 站");

// Googletest builds a new fixture for each test, so each one starts from its own empty archive
// holding the two alarms that SetUp() raises. Tests then see them only through the output of
// kt3650ctl.
class CtlAlarms : public ::testing::Test {
protected:
    // Raises a high alarm on channel 0 and, one minute later, a no_contact alarm with channel -1
    // and no value, limit or unit. The first is then cleared ten minutes after it was raised and
    // left unacknowledged. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const ArchiveAlarmRaise high =
            archive.raiseAlarm({kHostile, 0, QStringLiteral("high"), 853, 800, QStringLiteral("℃"),
                                QStringLiteral("上层"), kRaised});
        ASSERT_TRUE(high.ok) << high.error.toStdString();
        const ArchiveAlarmRaise lost = archive.raiseAlarm(
            {kHostile, -1, QStringLiteral("no_contact"), {}, {}, {}, {}, kRaised + 60'000});
        ASSERT_TRUE(lost.ok);
        const ArchiveAlarms open = archive.alarms();
        ASSERT_TRUE(open.ok && open.alarms.size() == 2);
        ASSERT_TRUE(archive.clearAlarm(open.alarms[0], kRaised + 600'000, 780).ok);
        // The fixture is done with the archive before the tests run kt3650ctl on the same file.
        archive.close();
    }
    CtlRun alarms(const QStringList& extra) {
        return runCtl(QStringList{QStringLiteral("alarms"), QStringLiteral("--archive"), path} + extra);
    }
    // The expected text of a time: local time with its offset written out. Qt::ISODate prints no
    // offset for a plain local time, hence the conversion to a fixed offset. At UTC+8, kRaised
    // gives 2026-01-01T08:00:00+08:00.
    static QString moment(std::int64_t utcMs) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(utcMs).toLocalTime();
        return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
    }

    static constexpr std::int64_t kRaised = 1'767'225'600'000; // 2026-01-01 00:00 UTC
    QTemporaryDir dir;
    // Members are initialised in the order declared: path needs dir, and archive needs path.
    // Destruction runs the other way, so the archive goes before its directory is removed.
    const QString path = dir.filePath(QStringLiteral("archive.sqlite"));
    Archive archive{ArchiveLocation::sqlite(path)};
};

TEST_F(CtlAlarms, JsonHoldsEachAlarmWithItsStateAndHistory) {
    const CtlRun run = alarms({QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray list = run.json().value("alarms").toArray();
    ASSERT_EQ(list.size(), 2);
    const QJsonObject high = list[0].toObject();
    // QJsonObject::keys() returns sorted keys, so this list must stay in alphabetical order. A key
    // added to the output fails here as well as one removed.
    EXPECT_EQ(high.keys(), (QStringList{"acknowledged", "acknowledged_at", "acknowledged_by", "channel",
                                        "cleared", "comment", "deliveries", "id", "kind", "limit", "raised",
                                        "recorder", "state", "value"}));
    EXPECT_EQ(high.value("id").toInt(), 1);
    EXPECT_EQ(high.value("recorder").toString(), kHostile);
    // Channel 0 in the archive is shown as channel 1.
    EXPECT_EQ(high.value("channel").toInt(), 1);
    EXPECT_EQ(high.value("kind").toString(), QStringLiteral("high"));
    EXPECT_EQ(high.value("state").toString(), QStringLiteral("cleared"));
    EXPECT_FALSE(high.value("acknowledged").toBool());
    // Values are raised in hundredths: 853 becomes 8.53 and the limit 800 becomes 8.0. The 780
    // given on clearing does not replace the value.
    EXPECT_DOUBLE_EQ(high.value("value").toDouble(), 8.53);
    EXPECT_DOUBLE_EQ(high.value("limit").toDouble(), 8.0);
    EXPECT_EQ(high.value("raised").toString(), moment(kRaised));
    EXPECT_EQ(high.value("cleared").toString(), moment(kRaised + 600'000));
    // isNull() is false for a missing key, so this asks for the key to be there with a null.
    EXPECT_TRUE(high.value("acknowledged_by").isNull());
    EXPECT_TRUE(high.value("deliveries").toArray().isEmpty());
    const QJsonObject lost = list[1].toObject();
    EXPECT_EQ(lost.value("kind").toString(), QStringLiteral("no_contact"));
    EXPECT_EQ(lost.value("state").toString(), QStringLiteral("active"));
    // The -1 of an alarm without a channel must come out as null, not as a channel number.
    EXPECT_TRUE(lost.value("channel").isNull());
    EXPECT_TRUE(lost.value("value").isNull());
    EXPECT_TRUE(lost.value("cleared").isNull());
}

TEST_F(CtlAlarms, OpenListsTheAlarmsNotBothClearedAndAcknowledged) {
    const CtlRun run = alarms({QStringLiteral("--open"), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json().value("alarms").toArray().size(), 2) << "the cleared one is not acknowledged";
    const CtlRun lines = alarms({});
    ASSERT_EQ(lines.exitCode, 0) << lines.err.toStdString();
    // Without --json the name is printed as it is, line break included, so this one alarm spans
    // two lines of output.
    EXPECT_TRUE(lines.out.startsWith(QStringLiteral("#1 ") + kHostile + QStringLiteral(" 通道1 ")))
        << lines.out.toStdString();
    EXPECT_TRUE(lines.out.contains(QStringLiteral("8.53℃"))) << lines.out.toStdString();
}

} // namespace
