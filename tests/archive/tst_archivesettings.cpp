// archive.set and recorders.set: what is read, what is refused, what is written.
#include "archive/archivesettings.h"

#include <gtest/gtest.h>

using namespace kt;

TEST(ArchiveSet, AMissingOrEmptyFileMeansTheSqliteFile) {
    QString error;
    // A missing file and an empty one both reach the parser as an empty byte array, so having no
    // entries is valid input that yields the defaults, not an error.
    const auto settings = parseArchiveSet({}, &error);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->backend, ArchiveSettings::Backend::Sqlite);
    EXPECT_FALSE(settings->importAfterPass);
}

TEST(ArchiveSet, PostgresEntriesAreRead) {
    // The entries keep the writer's own order, quoting and CRLF ends, because the same text is
    // compared byte for byte with what archiveSetText gives back.
    const QByteArray text = "\"backend\",\"postgresql\"\r\n\"host\",\"10.0.0.5\"\r\n\"port\",5433\r\n"
                            "\"database\",\"kt3650\"\r\n\"user\",\"操作员\"\r\n\"importAfterPass\",1\r\n";
    QString error;
    const auto settings = parseArchiveSet(text, &error);
    ASSERT_TRUE(settings) << error.toStdString();
    EXPECT_EQ(settings->backend, ArchiveSettings::Backend::PostgreSql);
    EXPECT_EQ(settings->host, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(settings->port, 5433);
    EXPECT_EQ(settings->database, QStringLiteral("kt3650"));
    EXPECT_EQ(settings->user, QStringLiteral("操作员"));
    EXPECT_TRUE(settings->importAfterPass);
    // No lockWait entry may appear here: the wait was left at its default of 10, which the writer
    // omits.
    EXPECT_EQ(archiveSetText(*settings), text);
    // The key joins user, host, port and database, so a change to one of them gives another key.
    EXPECT_EQ(archivePasswordKey(*settings), QStringLiteral("操作员@10.0.0.5:5433/kt3650"));
}

// How long an import waits for another program's lock: ten seconds unless the file says otherwise, and
// written back only when it does.
TEST(ArchiveSet, TheLockWaitIsTenSecondsUnlessChosen) {
    QString error;
    const auto unset = parseArchiveSet("\"backend\",\"sqlite\"\r\n", &error);
    ASSERT_TRUE(unset) << error.toStdString();
    EXPECT_EQ(unset->lockWaitSeconds, 10);
    EXPECT_FALSE(archiveSetText(*unset).contains("lockWait"));

    // Host, port, database and user are spelt out because the writer emits them for SQLite too.
    // The wait of 3600 is the largest accepted; 3601 is among the refused cases below.
    const QByteArray text =
        "\"backend\",\"sqlite\"\r\n\"host\",\"\"\r\n\"port\",5432\r\n\"database\",\"\"\r\n"
        "\"user\",\"\"\r\n\"importAfterPass\",0\r\n\"lockWait\",3600\r\n";
    const auto chosen = parseArchiveSet(text, &error);
    ASSERT_TRUE(chosen) << error.toStdString();
    EXPECT_EQ(chosen->lockWaitSeconds, 3600);
    EXPECT_EQ(archiveSetText(*chosen), text);
}

struct RefusedCase {
    // Becomes the tail of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* text;
};
class ArchiveSetRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ArchiveSetRefused, SaysWhy) {
    QString error;
    EXPECT_FALSE(parseArchiveSet(GetParam().text, &error));
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ArchiveSetRefused,
                         ::testing::Values(RefusedCase{"UnknownBackend", "\"backend\",\"mysql\"\r\n"},
                                           RefusedCase{"UnknownKey", "\"password\",\"secret\"\r\n"},
                                           RefusedCase{"PortOutOfRange", "\"port\",70000\r\n"},
                                           RefusedCase{"PortNotANumber", "\"port\",\"x\"\r\n"},
                                           RefusedCase{"NoLockWait", "\"lockWait\",0\r\n"},
                                           RefusedCase{"LockWaitOverAnHour", "\"lockWait\",3601\r\n"},
                                           RefusedCase{"LockWaitNotANumber", "\"lockWait\",\"10s\"\r\n"},
                                           RefusedCase{"OneField", "\"backend\"\r\n"},
                                           RefusedCase{"UnclosedQuote", "\"backend\",\"sqlite\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecorderNames, AreReadWrittenAndTheBadLinesCounted) {
    int skipped = 0;
    const RecorderNames names =
        parseRecorderNames("4,2,\"冷库一号\"\r\n1,3,\"\"\r\nx,2,\"a\"\r\n1,2,\"大棚\"\n", &skipped);
    // The second line counts as bad for its empty name and the third for its port x; the last is
    // read although it ends in LF alone.
    EXPECT_EQ(skipped, 2);
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names.value(RecorderKey{4, 2}), QStringLiteral("冷库一号"));
    // The output follows the key and not the reading order: 1,2 comes before 4,2, and its line end
    // becomes CRLF.
    EXPECT_EQ(recorderNamesText(names), QStringLiteral("1,2,\"大棚\"\r\n4,2,\"冷库一号\"\r\n").toUtf8());
}

TEST(RecorderNames, DefaultAndCleanForms) {
    EXPECT_EQ(defaultRecorderName({1, 2}), QStringLiteral("COM1-2号站"));
    // The quote is dropped, CR and LF each become a space and the outer spaces go, which leaves
    // two spaces between b and c.
    EXPECT_EQ(cleanRecorderName(QStringLiteral(" a\"b\r\nc ")), QStringLiteral("ab  c"));
}
