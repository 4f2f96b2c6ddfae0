/*
 * Checks how the text of a port file becomes a map from COM numbers to devices. The table rows go
 * through PortMap::parse, which reports the numbers of skipped lines; the disk tests go through
 * PortMap::load, which reports messages. Either way a COM number without a usable line keeps its
 * default device.
 */
#include "link/portmap.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace kt;

namespace {

struct PortFileRow {
    const char* name;
    QByteArray content;
    QList<int> skipped;
};

class PortFileForm : public ::testing::TestWithParam<PortFileRow> {};

// COM1 and COM3 are named in every form; COM2 keeps its default device.
TEST_P(PortFileForm, NamesTheDevices) {
    QList<int> skipped;
    const PortMap map = PortMap::parse(GetParam().content, &skipped);
    EXPECT_EQ(map.deviceFor(1), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(map.deviceFor(2), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(map.deviceFor(3), QStringLiteral("/dev/ttyACM1"));
    EXPECT_EQ(skipped, GetParam().skipped);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PortFileForm,
    ::testing::Values(
        PortFileRow{"CrLf", "1,\"/dev/ttyUSB0\"\r\n3,\"/dev/ttyACM1\"\r\n", {}},
        PortFileRow{"LfOnly", "1,\"/dev/ttyUSB0\"\n3,\"/dev/ttyACM1\"\n", {}},
        PortFileRow{"CrOnly", "1,\"/dev/ttyUSB0\"\r3,\"/dev/ttyACM1\"\r", {}},
        PortFileRow{"ByteOrderMark",
                    "\xEF\xBB\xBF"
                    "1,\"/dev/ttyUSB0\"\r\n3,\"/dev/ttyACM1\"",
                    {}},
        PortFileRow{"ByteOrderMarkCrOnly",
                    "\xEF\xBB\xBF"
                    "1,\"/dev/ttyUSB0\"\r3,\"/dev/ttyACM1\"\r",
                    {}},
        PortFileRow{
            "BadLinesSkipped",
            "1,\"/dev/ttyUSB0\"\r\nCOM2,\"/dev/x\"\r\n\r\n0,\"/dev/y\"\r\n3,\"/dev/ttyACM1\"\r\n2,\r\n",
            {2, 4, 6}},
        PortFileRow{"DeviceOfAByteOrderMarkAlone",
                    "1,\"/dev/ttyUSB0\"\r\n2,\xEF\xBB\xBF\r\n3,\"/dev/ttyACM1\"\r\n",
                    {2}}),
    [](const auto& info) { return std::string(info.param.name); });

class PortFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath(QStringLiteral("ports.set")); }

private:
    QTemporaryDir m_dir;
};

TEST_F(PortFileOnDisk, MissingFileGivesTheDefaultsQuietly) {
    QStringList problems;
    EXPECT_EQ(PortMap::load(path(), &problems).deviceFor(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(PortFileOnDisk, SkippedLinesAreNamed) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF"
               "1,\"/dev/ttyUSB0\"\rgarbage\r");
    file.close();
    QStringList problems;
    EXPECT_EQ(PortMap::load(path(), &problems).deviceFor(1), QStringLiteral("/dev/ttyUSB0"));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("第 2 行"))) << qPrintable(problems[0]);
}

TEST_F(PortFileOnDisk, FifoAndOversizedFilesAreRefusedAndNamed) {
    // Opening a FIFO for reading blocks until a writer comes, so a load that simply opened the
    // path would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    QStringList problems;
    EXPECT_EQ(PortMap::load(path(), &problems).deviceFor(1), QStringLiteral("/dev/ttyS0"));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QDir::toNativeSeparators(path())));
    EXPECT_TRUE(problems[0].contains(QStringLiteral("not a regular file")));

    ASSERT_TRUE(QFile::remove(path()));
    QFile big(path());
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The first line is valid, yet COM1 must keep its default: the oversized file is refused
    // whole, not read up to a limit.
    big.write("1,\"/dev/ttyUSB0\"\r\n" + QByteArray(2 * 1024 * 1024, ' '));
    big.close();
    problems.clear();
    EXPECT_EQ(PortMap::load(path(), &problems).deviceFor(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(problems.size(), 1);
}

} // namespace
