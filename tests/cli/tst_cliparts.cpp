/*
 * Checks the building blocks of the command-line tool by calling their functions directly instead
 * of starting the tool. The connection tests write settings files into a temporary folder and pass
 * it with the parsed arguments to resolveConnection, which yields either a connection with
 * warnings or an error text. The download tests build a finished download by hand and let
 * judgeBlocks turn it into byte counts and messages. Clock offsets, help texts and the scan's
 * time-out are compared with fixed results. Most groups are tables of named cases run through one
 * test body, so a new case is usually just a new row.
 */
#include "cli/arguments.h"
#include "cli/connection.h"
#include "cli/download.h"
#include "cli/recorderreads.h"
#include "device/busscan.h"

#include "link/request.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace kt;

namespace {

struct OffsetCase {
    const char* name;
    int readAtMs;    // milliseconds into 12:00:00 on this computer when the request went out
    int recorderSec; // the second the recorder showed, relative to 12:00:00
    std::int64_t offset;
};

class ClockOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(ClockOffset, IsTheRecordersSecondAgainstThisComputer) {
    const QDateTime noon(QDate(2026, 6, 1), QTime(12, 0));
    ClockReading clock;
    // Both times count from the same noon, one in milliseconds and the other in whole seconds, as
    // the recorder shows no fraction.
    clock.readAt = noon.addMSecs(GetParam().readAtMs);
    clock.time = noon.addSecs(GetParam().recorderSec);
    EXPECT_EQ(clock.offsetSeconds(), GetParam().offset);
}

// This computer's time is cut down to its second, not rounded: read at 900 ms with the recorder at
// 0, the offset is 0, where rounding would give -1. At 990 ms with the recorder at 1 it is 1 - 0 =
// 1. The last case shows that the date counts as well as the time of day.
INSTANTIATE_TEST_SUITE_P(Cases, ClockOffset,
                         ::testing::Values(OffsetCase{"inStepEarlyInTheSecond", 100, 0, 0},
                                           OffsetCase{"inStepLateInTheSecond", 900, 0, 0},
                                           OffsetCase{"theSecondTurnedDuringTheRead", 990, 1, 1},
                                           OffsetCase{"aheadByThree", 400, 3, 3},
                                           OffsetCase{"behindByTwo", 400, -2, -2},
                                           OffsetCase{"behindByADay", 500, -86400, -86400}),
                         [](const auto& info) { return std::string(info.param.name); });

// A positive offset means the recorder is ahead. Zero gets neither a sign nor the words in
// brackets.
TEST(OffsetText, NamesWhichClockIsAhead) {
    EXPECT_EQ(offsetText(0), QStringLiteral("0 秒"));
    EXPECT_EQ(offsetText(3), QStringLiteral("+3 秒（记录仪快于本机）"));
    EXPECT_EQ(offsetText(-2), QStringLiteral("-2 秒（记录仪慢于本机）"));
}

// The commands that work on the archive alone neither list nor take the serial line's options.
TEST(Help, ListsTheSerialOptionsOnlyForCommandsThatUseTheLine) {
    // The options are looked for with their placeholders here, but by their bare names in the loop
    // below, so that there even a passing mention in the help of an archive command fails.
    for (const char* command : {"info", "download", "clock", "live", "scan"})
        for (const char* option : {"--port <PORT>", "--baud <RATE>", "--station <N>"})
            EXPECT_TRUE(helpText(QString::fromLatin1(command)).contains(QLatin1String(option)))
                << command << " " << option;
    for (const char* command : {"export", "analyse", "profile", "audit", "report"}) {
        const QString help = helpText(QString::fromLatin1(command));
        EXPECT_TRUE(help.contains(QLatin1String("--dir <DIR>"))) << command;
        for (const char* option : {"--port", "--baud", "--station"})
            EXPECT_FALSE(help.contains(QLatin1String(option))) << command << " " << option;
    }
    // The command is complete without --port, so that option is the only thing left to refuse. The
    // list starts with the program's name, as argv does.
    const ParsedArguments refused =
        parseArguments({"kt3650ctl", "export", "--archive", "a.sqlite", "--recorder", "R", "--csv", "x.csv",
                        "--port", "/dev/ttyUSB0"});
    EXPECT_EQ(refused.kind, ParsedArguments::Kind::UsageError);
    EXPECT_TRUE(refused.text.contains(QStringLiteral("port"))) << refused.text.toStdString();
}

// A program folder with the settings files given.
struct Folder {
    QTemporaryDir dir;
    // A failed ASSERT ends only this call; the test goes on without the file and then fails at
    // what it expects of the connection.
    void write(const char* name, const QByteArray& content) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Empty when no connection can be made, and then error holds the reason.
    std::optional<Connection> resolve(const CliArguments& a, QString* error) {
        return resolveConnection(a, dir.path(), error);
    }
};

TEST(Connection, ComesFromTheSettingsFilesOfTheProgramFolder) {
    Folder f;
    // The three files share the work: comm.set gives the port number and baud rate, ModSet.set the
    // two channel types and then the station, and ports.set the device behind a port number.
    f.write("comm.set", "3,19200\r\n");
    f.write("ModSet.set", "1,2,7\r\n");
    f.write("ports.set", "3,\"/dev/ttyUSB0\"\r\n");
    QString error;
    // Empty arguments leave everything to the files.
    const auto c = f.resolve({}, &error);
    ASSERT_TRUE(c) << error.toStdString();
    EXPECT_EQ(c->portNumber, 3);
    EXPECT_EQ(c->device, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(c->baud, 19200);
    EXPECT_EQ(c->station, 7);
    EXPECT_EQ(c->sensor1Type, 1);
    EXPECT_EQ(c->sensor2Type, 2);
    EXPECT_EQ(c->portLabel(), QStringLiteral("COM3 (/dev/ttyUSB0)"));
    EXPECT_TRUE(c->warnings.isEmpty()) << c->warnings.join(u'\n').toStdString();
}

TEST(Connection, CommandLineOverridesTheFiles) {
    Folder f;
    f.write("comm.set", "3,19200\r\n");
    f.write("ModSet.set", "1,2,7\r\n");
    CliArguments a;
    a.port = QStringLiteral("com5"); // as Windows users type it
    a.baud = 38400;
    a.station = 9;
    QString error;
    const auto c = f.resolve(a, &error);
    ASSERT_TRUE(c) << error.toStdString();
    EXPECT_EQ(c->portNumber, 5);
    // Without a ports.set the number maps to the system's own serial ports, which count from 0:
    // COM5 is ttyS4.
    EXPECT_EQ(c->device, QStringLiteral("/dev/ttyS4"));
    EXPECT_EQ(c->baud, 38400);
    EXPECT_EQ(c->station, 9);

    // A path is used as it stands. It has no COM number, which is shown by 0, and its label is the
    // path alone.
    a.port = QStringLiteral("/dev/serial/by-id/usb-FTDI-if00");
    const auto byPath = f.resolve(a, &error);
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->portNumber, 0);
    EXPECT_EQ(byPath->portLabel(), a.port);
}

TEST(Connection, MissingFilesGiveTheWindowsDefaultsAndAWarning) {
    Folder f;
    CliArguments a;
    // The port has to be given because it has no default; the baud rate and the station do.
    a.port = QStringLiteral("/dev/ttyUSB0");
    QString error;
    const auto c = f.resolve(a, &error);
    ASSERT_TRUE(c) << error.toStdString();
    EXPECT_EQ(c->baud, 9600);
    EXPECT_EQ(c->station, 2);
    EXPECT_EQ(c->warnings.size(), 2); // comm.set for the baud rate, ModSet.set for the station
}

struct WarningsCase {
    const char* name;
    CliArguments::Command command;
    const char* port;
    // Empty here and in the next two fields means that the command line did not give the value.
    std::optional<qint32> baud;
    std::optional<int> station;
    std::optional<std::pair<int, int>> types;
    QStringList warned; // the files named by a warning, in order
};

class ConnectionWarnings : public ::testing::TestWithParam<WarningsCase> {};

// Only a file the command line leaves something to is read, and only that one is missed.
TEST_P(ConnectionWarnings, NameOnlyTheFilesThatWereNeeded) {
    Folder f;
    CliArguments a;
    a.command = GetParam().command;
    a.port = QString::fromUtf8(GetParam().port);
    a.baud = GetParam().baud;
    a.station = GetParam().station;
    a.types = GetParam().types;
    QString error;
    const auto c = f.resolve(a, &error);
    ASSERT_TRUE(c) << error.toStdString();
    // Has to stop the test when the sizes differ, since the loop reads both lists by the same
    // index.
    ASSERT_EQ(c->warnings.size(), GetParam().warned.size()) << c->warnings.join(u'\n').toStdString();
    for (qsizetype i = 0; i < c->warnings.size(); ++i) {
        EXPECT_TRUE(c->warnings.at(i).startsWith(QStringLiteral("未找到设置文件 ")));
        // The slash in front makes the whole file name match, not just the end of a longer one.
        EXPECT_TRUE(c->warnings.at(i).endsWith(u'/' + GetParam().warned.at(i)))
            << c->warnings.at(i).toStdString();
    }
}

constexpr auto D = CliArguments::Command::Download;
// The port is given in every row, so comm.set is needed only for the baud rate. ModSet.set holds
// both the station and the channel types, so it is needed until both are settled: a download with
// station 2 but no types still misses it. Clock and info make no use of the types, so for them the
// station is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionWarnings,
    ::testing::Values(
        WarningsCase{"portOnly", D, "/dev/ttyUSB0", {}, {}, {}, {"comm.set", "ModSet.set"}},
        WarningsCase{"portAndBaud", D, "/dev/ttyUSB0", 9600, {}, {}, {"ModSet.set"}},
        WarningsCase{"stationStillNeedsTheTypes", D, "/dev/ttyUSB0", 9600, 2, {}, {"ModSet.set"}},
        WarningsCase{
            "typesStillNeedTheStation", D, "/dev/ttyUSB0", 9600, {}, std::pair(1, 2), {"ModSet.set"}},
        WarningsCase{
            "liveNeedsTheTypes", CliArguments::Command::Live, "/dev/ttyUSB0", 9600, 2, {}, {"ModSet.set"}},
        WarningsCase{"clockNeedsNoTypes", CliArguments::Command::Clock, "/dev/ttyUSB0", 9600, 2, {}, {}},
        WarningsCase{"infoNeedsNoTypes", CliArguments::Command::Info, "/dev/ttyUSB0", 9600, 2, {}, {}},
        WarningsCase{"everythingGiven", D, "/dev/ttyUSB0", 9600, 2, std::pair(1, 2), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Connection, TheTypesComeFromModSetAlsoWhenTheStationIsGiven) {
    Folder f;
    f.write("comm.set", "1,9600\r\n");
    f.write("ModSet.set", "4,3,7\r\n");
    CliArguments a;
    a.command = CliArguments::Command::Download;
    a.station = 9;
    QString error;
    auto c = f.resolve(a, &error);
    ASSERT_TRUE(c) << error.toStdString();
    // The station on the command line wins over the file's 7, while the types 4 and 3 are still
    // taken from the same line of ModSet.set.
    EXPECT_EQ(c->station, 9);
    EXPECT_EQ(c->sensor1Type, 4);
    EXPECT_EQ(c->sensor2Type, 3);

    // Types from the command line replace both of the file's at once.
    a.types = std::pair(2, 1);
    c = f.resolve(a, &error);
    ASSERT_TRUE(c) << error.toStdString();
    EXPECT_EQ(c->sensor1Type, 2);
    EXPECT_EQ(c->sensor2Type, 1);
    EXPECT_EQ(c->station, 9);
}

// A comm.set that is there and cannot serve is named with its reason, not taken for a missing one.
struct UnusableCommSetCase {
    const char* name;
    // Makes the unusable thing at the path given. It is a function and not a text because a pipe
    // or a folder cannot be written as bytes.
    std::function<void(const QString&)> make;
    const char* reason;
};

class UnusableCommSet : public ::testing::TestWithParam<UnusableCommSetCase> {};

TEST_P(UnusableCommSet, IsNamedWithItsReason) {
    Folder f;
    const QString path = f.dir.filePath(QStringLiteral("comm.set"));
    GetParam().make(path);
    QString error;
    // With no port on the command line, comm.set is the only source left, so its fault has to end
    // the attempt.
    EXPECT_FALSE(f.resolve({}, &error));
    // The error must give the path and the reason, and must not contain the advice to provide a
    // comm.set, which would mislead when one is there.
    EXPECT_TRUE(error.startsWith(QStringLiteral("未指定串口：")) && error.contains(path) &&
                error.contains(QString::fromUtf8(GetParam().reason)) &&
                !error.contains(QStringLiteral("提供 comm.set")))
        << error.toStdString();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableCommSet,
    ::testing::Values(UnusableCommSetCase{"junk", [](const QString& p) { writeBytes(p, "COM1,fast\r\n"); },
                                          "内容无效（应为 一行“串口号,波特率”"},
                      UnusableCommSetCase{"fifo",
                                          [](const QString& p) {
                                              // Opening a pipe for reading waits until something
                                              // writes to it, so the file's kind has to be noticed
                                              // first; otherwise this case would hang and not
                                              // fail.
                                              ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
                                          },
                                          "not a regular file"},
                      UnusableCommSetCase{"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); },
                                          "not a regular file"},
                      UnusableCommSetCase{"overOneMebibyte",
                                          [](const QString& p) {
                                              // The first line is valid and the rest is padding: 8
                                              // + 1048576 bytes is 8 over the limit, so the size
                                              // alone is the reason for the refusal.
                                              writeBytes(p, "1,9600\r\n" + QByteArray(1024 * 1024, ' '));
                                          },
                                          "larger than 1048576 bytes"},
                      UnusableCommSetCase{"portZero", [](const QString& p) { writeBytes(p, "0,9600\r\n"); },
                                          "串口号 0 无效"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    const char* commSet; // nullptr: no file
    const char* modSet;
    // Empty means that no port is given, and the one in comm.set is used if there is one.
    const char* port;
    const char* reason;
};

class ConnectionRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ConnectionRefused, NamesWhatIsMissing) {
    Folder f;
    if (GetParam().commSet)
        f.write("comm.set", GetParam().commSet);
    if (GetParam().modSet)
        f.write("ModSet.set", GetParam().modSet);
    CliArguments a;
    a.port = QString::fromUtf8(GetParam().port);
    QString error;
    EXPECT_FALSE(f.resolve(a, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reason))) << error.toStdString();
}

// Each row has one fault. A bare ttyUSB0 is neither a COM number nor a path, COM0 is below the
// first number, and in the last row the port from comm.set is good, so the station 0 is what gets
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionRefused,
    ::testing::Values(RefusalCase{"noPortAnywhere", nullptr, "1,2,2\r\n", "", "未指定串口"},
                      RefusalCase{"deviceNameWithoutPath", "1,9600\r\n", "1,2,2\r\n", "ttyUSB0",
                                  "--port “ttyUSB0”"},
                      RefusalCase{"comZero", "1,9600\r\n", "1,2,2\r\n", "COM0", "COM 编号从 1 开始"},
                      RefusalCase{"stationZeroInModSet", "1,9600\r\n", "1,2,0\r\n", "", "设备地址 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A download's end: how it ended, blocks done, bytes read, the holes, and the block that ended it.
MemoryDownload memoryRead(MemoryDownload::End end, std::int64_t done, std::int64_t bytes,
                          QList<MemoryHole> holes = {}, std::int64_t lastBlock = -1,
                          ReplyStatus lastStatus = ReplyStatus::Missing) {
    MemoryDownload m;
    m.end = end;
    m.blocksDone = done;
    m.bytesRead = bytes;
    m.holes = std::move(holes);
    // Stays at -1 unless one block's failure ended the download.
    m.lastBlock = lastBlock;
    m.lastStatus = lastStatus;
    return m;
}

struct BlocksCase {
    const char* name;
    int blocks;
    MemoryDownload memory;
    qint64 bytes;
    QStringList failed;
};

class Blocks : public ::testing::TestWithParam<BlocksCase> {};

TEST_P(Blocks, AreJudgedByTheDownloadsResult) {
    MemoryRead read;
    // Gives as many blocks as the case asks for, each covering 200 bytes, so the block with index
    // 1 starts at address 200 and the one with index 2 at 400.
    const FastReadPlan plan = FastReadPlan::make(std::int64_t{200} * GetParam().blocks, 100);
    // Filled in before the call, because the number of blocks comes from the plan; the two values
    // compared below are what judgeBlocks adds.
    read.blocks = int(plan.blocks);
    judgeBlocks(plan, GetParam().memory, &read);
    EXPECT_EQ(read.bytes, GetParam().bytes);
    EXPECT_EQ(read.failedBlocks, GetParam().failed) << read.failedBlocks.join(u'\n').toStdString();
}

using S = ReplyStatus;
using E = MemoryDownload::End;
// Indexes count from 0 but the messages from 1, so a hole at index 1 is reported as block 2. A
// hole does not end the download: three blocks are done, yet only 2 × 200 = 400 bytes were read. A
// failure does end it: the failing block is listed with its last status and the later ones as not
// read. A stopped download lists only the blocks it never reached.
INSTANTIATE_TEST_SUITE_P(Cases, Blocks,
                         ::testing::Values(BlocksCase{"allRead", 2, memoryRead(E::Complete, 2, 400), 400, {}},
                                           BlocksCase{"aHoleNamesItsLastReply",
                                                      3,
                                                      memoryRead(E::Complete, 3, 400, {{1, S::BadCrc, {}}}),
                                                      400,
                                                      {QStringLiteral("第 2 块（地址 200）：CRC 错误")}},
                                           BlocksCase{"aFailedBlockAndThoseAfterIt",
                                                      3,
                                                      memoryRead(E::Failed, 1, 200, {}, 1, S::Missing),
                                                      200,
                                                      {QStringLiteral("第 2 块（地址 200）：无回复"),
                                                       QStringLiteral("第 3 块（地址 400）：未读取")}},
                                           BlocksCase{"stoppedBeforeTheLast",
                                                      3,
                                                      memoryRead(E::Stopped, 2, 400),
                                                      400,
                                                      {QStringLiteral("第 3 块（地址 400）：未读取")}},
                                           BlocksCase{"noBlocks", 0, memoryRead(E::Complete, 0, 0), 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {
// The scan's time-out per station: 8 request bytes and 2n + 5 reply bytes of 10 bits, rounded up to whole
// milliseconds, and the margin; 247 stations of three registers at 9600 bit/s stay well under 40 s.
TEST(BusScanTimeout, IsTheLineTimeAndAMargin) {
    // Three registers make 8 + 2 × 3 + 5 = 19 bytes, or 190 bits. Rounding up matters, as cutting
    // off would allow less time than the line itself takes.
    EXPECT_EQ(BusScan::timeoutMs(3, 9600), 20 + BusScan::kMarginMs); // 19 bytes: 19.8 ms
    EXPECT_EQ(BusScan::timeoutMs(4, 9600), 22 + BusScan::kMarginMs); // 21 bytes: 21.9 ms
    EXPECT_EQ(BusScan::timeoutMs(3, 38400), 5 + BusScan::kMarginMs); // 4.9 ms
    // The line time alone comes to 247 × 20 = 4940 ms, so this also bounds the margin: at 141 ms
    // the sum is 39767, while 142 would pass 40000.
    EXPECT_LT(247 * BusScan::timeoutMs(3, 9600), 40000);
}
} // namespace
