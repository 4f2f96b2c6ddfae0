// archive.set and recorders.set: what is read, what is refused, what is written.
#include "archive/archivesettings.h"

#include <gtest/gtest.h>

using namespace kt;

TEST(ArchiveSet, AMissingOrEmptyFileMeansTheSqliteFile) {
    QString error;
    const auto settings = parseArchiveSet({}, &error);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->backend, ArchiveSettings::Backend::Sqlite);
    EXPECT_FALSE(settings->importAfterPass);
}

TEST(ArchiveSet, PostgresEntriesAreRead) {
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
    EXPECT_EQ(archiveSetText(*settings), text);
    EXPECT_EQ(archivePasswordKey(*settings), QStringLiteral("操作员@10.0.0.5:5433/kt3650"));
}

struct RefusedCase {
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
                                           RefusedCase{"OneField", "\"backend\"\r\n"},
                                           RefusedCase{"UnclosedQuote", "\"backend\",\"sqlite\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecorderNames, AreReadWrittenAndTheBadLinesCounted) {
    int skipped = 0;
    const RecorderNames names =
        parseRecorderNames("4,2,\"冷库一号\"\r\n1,3,\"\"\r\nx,2,\"a\"\r\n1,2,\"大棚\"\n", &skipped);
    EXPECT_EQ(skipped, 2);
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names.value(RecorderKey{4, 2}), QStringLiteral("冷库一号"));
    EXPECT_EQ(recorderNamesText(names), QStringLiteral("1,2,\"大棚\"\r\n4,2,\"冷库一号\"\r\n").toUtf8());
}

TEST(RecorderNames, DefaultAndCleanForms) {
    EXPECT_EQ(defaultRecorderName({1, 2}), QStringLiteral("COM1-2号站"));
    EXPECT_EQ(cleanRecorderName(QStringLiteral(" a\"b\r\nc ")), QStringLiteral("ab  c"));
}
