// kt3650-sim as a process: its command line, its stdout protocol, its pty and link, its faults on the line.
#include "tests/support/simulatorprocess.h"
#include "tests/support/testbytes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace kt;

namespace {
// The program's end of the line, opened through the link as a port would be.
class LineEnd {
public:
    // O_NONBLOCK keeps a read from hanging a test, and O_NOCTTY keeps the pty from becoming the
    // test process's controlling terminal. A failed open leaves -1 here, which isOpen() reports.
    explicit LineEnd(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        // Without raw mode the terminal layer could echo bytes, translate 0D and 0A, or hold input
        // back until a line end, and binary frames would not survive. The line speed is left as it
        // was found, which the baud rate test relies on.
        termios tio{};
        if (m_fd >= 0 && ::tcgetattr(m_fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~LineEnd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    void send(const QByteArray& bytes) {
        // A short write fails the test too. ASSERT_EQ leaves only this function, so the calling
        // test still runs on to its next line.
        ASSERT_EQ(::write(m_fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    }
    // What arrives within waitMs; sooner once expected bytes came.
    QByteArray receive(int waitMs, qsizetype expected) {
        QByteArray bytes;
        const QDeadlineTimer deadline(waitMs);
        while (bytes.size() < expected && !deadline.hasExpired()) {
            pollfd p{m_fd, POLLIN, 0};
            // A time-out and an interrupted poll both land here; the loop condition then decides
            // whether any time is left.
            if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
                continue;
            char buffer[256];
            // One read takes up to 256 bytes whatever was expected, so surplus bytes are returned
            // as well and make an exact comparison fail.
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0)
                bytes.append(buffer, n);
        }
        return bytes;
    }

private:
    int m_fd;
};

// Station 02, function 03, first register 001C, four registers, then the two CRC bytes. The reply
// has 3 + 4 * 2 + 2 = 13 bytes.
const QByteArray kClockRead = hexBytes("02 03 00 1C 00 04 85 FC");
const QByteArray kIntervalRead = hexBytes("02 03 00 2D 00 01 14 30");
// The data 00 3C is 60, so tests that expect this reply start the simulator with an interval of
// 60.
const QByteArray kIntervalReply = hexBytes("02 03 02 00 3C FC 55");

TEST(SimulatorProcess, AnswersOnItsLinkAndReportsWhatItTook) {
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--time", "2024-11-15 09:15:30"})) << sim.lastAnswer().toStdString();
    EXPECT_TRUE(QFileInfo(sim.linkPath()).isSymLink());
    LineEnd line(sim.linkPath());
    ASSERT_TRUE(line.isOpen());
    line.send(kClockRead);
    const QByteArray reply = line.receive(2000, 13);
    ASSERT_EQ(reply.size(), 13);
    EXPECT_EQ(spaced(reply.left(3)), "02 03 08");
    // The clock's decimal digits are sent as hex digits: 09 is the hour, 11 the month and 20 24
    // the year. Bytes 3 and 4 are left unchecked.
    EXPECT_EQ(spaced(reply.mid(5, 6)), "15 09 06 11 20 24");
    ASSERT_TRUE(sim.waitForFrames(1));
    EXPECT_EQ(sim.receivedFrames(), QStringList{"02 03 00 1C 00 04 85 FC"});
}

TEST(SimulatorProcess, OnlyItsStationIsAnswered) {
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--station", "7", "--interval", "60"}));
    LineEnd line(sim.linkPath());
    line.send(kIntervalRead);
    // Silence can only be shown by waiting out the 300 ms; expecting one byte ends the wait early
    // if the simulator does answer.
    EXPECT_TRUE(line.receive(300, 1).isEmpty());
    line.send(hexBytes("07 03 00 2D 00 01 14 65"));
    EXPECT_EQ(spaced(line.receive(2000, 7)), "07 03 02 00 3C 30 55");
    ASSERT_TRUE(sim.waitForFrames(1));
    // The request to station 2 is missing from this list: frames for another station are neither
    // answered nor reported.
    EXPECT_EQ(sim.receivedFrames(), QStringList{"07 03 00 2D 00 01 14 65"});
}

TEST(SimulatorProcess, ALateReplyComesInTwoParts) {
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--interval", "60", "--fault", "late 3 500"}));
    LineEnd line(sim.linkPath());
    line.send(kIntervalRead);
    // Asking for all 7 bytes within 200 ms, well short of the 500 ms delay, proves that just the
    // first 3 came. Asking for 3 would hide a remainder sent too early.
    EXPECT_EQ(spaced(line.receive(200, 7)), spaced(kIntervalReply.left(3)));
    EXPECT_EQ(spaced(line.receive(3000, 4)), spaced(kIntervalReply.mid(3)));
    ASSERT_TRUE(sim.command("fault none"));
    line.send(kIntervalRead);
    EXPECT_EQ(spaced(line.receive(2000, 7)), spaced(kIntervalReply));
}

TEST(SimulatorProcess, ARequestWhileAReplyGoesOutIsReportedAsOverlapping) {
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--interval", "60", "--fault", "late 3 500"}));
    LineEnd line(sim.linkPath());
    line.send(kIntervalRead);
    EXPECT_EQ(spaced(line.receive(200, 7)), spaced(kIntervalReply.left(3)));
    line.send(kClockRead); // the rest of the first reply is still to come
    ASSERT_TRUE(sim.waitForFrames(2));
    EXPECT_EQ(sim.overlappingFrames(), QStringList{"02 03 00 1C 00 04 85 FC"});
    // Takes the 4 bytes left of the interval reply and the 13 of the clock reply. Sending before
    // both are through would make the third request overlap as well.
    line.receive(3000, 4 + 13);
    line.send(kIntervalRead); // after the whole reply
    ASSERT_TRUE(sim.waitForFrames(3));
    EXPECT_EQ(sim.overlappingFrames().size(), 1);
}

TEST(SimulatorProcess, NoiseOnTheLineBeforeARequestIsSkipped) {
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--interval", "60"}));
    LineEnd line(sim.linkPath());
    // Noise and request go out in one write of 10 bytes with no pause between them, so the
    // simulator has to find the request inside the run.
    line.send(hexBytes("FF 00") + kIntervalRead);
    EXPECT_EQ(spaced(line.receive(2000, 7)), spaced(kIntervalReply));
}

TEST(SimulatorProcess, ControlCommandsAnswerOkOrErrAndDumpListsRecords) {
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--records", "3"}));
    EXPECT_EQ(sim.dump().size(), 3);
    EXPECT_TRUE(sim.command("records 5"));
    EXPECT_EQ(sim.lastAnswer(), "OK");
    const QStringList records = sim.dump();
    ASSERT_EQ(records.size(), 5);
    // 24 hex digits are the 12 bytes of one record.
    EXPECT_EQ(records.first().size(), 24);
    EXPECT_TRUE(records.first().startsWith("5B5D"));
    EXPECT_FALSE(sim.command("fault sometimes"));
    EXPECT_TRUE(sim.lastAnswer().startsWith("ERR ")) << sim.lastAnswer().toStdString();
    EXPECT_TRUE(sim.command("live 2590 6000"));
    // Register 45 is 2D in hex, the one kIntervalRead asks for; here only the OK is checked.
    EXPECT_TRUE(sim.command("reg 45 30"));
    LineEnd line(sim.linkPath());
    line.send(hexBytes("02 03 00 00 00 02 C4 38"));
    // 2590 is 0A 1E and 6000 is 17 70, the values given to the live command. The two CRC bytes are
    // received but cut off before comparing.
    EXPECT_EQ(spaced(line.receive(2000, 9).left(7)), "02 03 04 0A 1E 17 70");
}

TEST(SimulatorProcess, TheBaudRateIsTheLineSpeedOfTheSlave) {
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--baud", "19200"}));
    LineEnd line(sim.linkPath());
    termios tio{};
    ASSERT_EQ(::tcgetattr(line.fd(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), speed_t(B19200));
}

// With request pacing, each exchange takes at least the line time of its request and its reply, also when
// the next request follows a reply at once (sooner than the 3.5 byte times that end a request).
TEST(SimulatorProcess, BackToBackExchangesEachTakeTheirLineTime) {
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--baud", "115200", "--request-time", "on", "--interval", "60"}));
    LineEnd line(sim.linkPath());
    ASSERT_TRUE(line.isOpen());
    constexpr int kExchanges = 20;
    // 8 request and 7 reply bytes of 10 bits at 115200 bit/s: 1302 us each.
    constexpr std::int64_t kLineNs = 15LL * 10 * 1'000'000'000 / 115200;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kExchanges; ++i) {
        line.send(kIntervalRead);
        ASSERT_EQ(spaced(line.receive(2000, 7)), spaced(kIntervalReply)) << i;
    }
    // The bound is 20 * 1302083 ns, about 26 ms. Only a minimum is checked, so a slow machine
    // cannot fail the test.
    EXPECT_GE(clock.nsecsElapsed(), kExchanges * kLineNs);
}

TEST(SimulatorProcess, ReplacesAStaleLinkAndLeavesOtherFilesAlone) {
    SimulatorProcess stale;
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/pts/99"), stale.linkPath()));
    ASSERT_TRUE(stale.start());
    // exists() follows the link, so it is true only if the target exists; isSymLink() would also
    // have accepted the stale link.
    EXPECT_TRUE(QFileInfo(stale.linkPath()).exists()) << "the link points at a live pty now";

    SimulatorProcess blocked;
    QFile file(blocked.linkPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    // An ordinary file at the link path must make the start fail, and the read below shows its
    // content was not touched.
    EXPECT_FALSE(blocked.start());
    EXPECT_FALSE(blocked.isRunning());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep");
}

TEST(SimulatorProcess, EndingTakesTheLinkAwayButAKillLeavesItDangling) {
    SimulatorProcess stopped;
    ASSERT_TRUE(stopped.start());
    stopped.stop();
    EXPECT_FALSE(QFileInfo(stopped.linkPath()).isSymLink());

    SimulatorProcess killed;
    ASSERT_TRUE(killed.start());
    // Read before the kill, so that the target found afterwards has something to be compared with.
    const QString device = QFileInfo(killed.linkPath()).symLinkTarget();
    ASSERT_FALSE(device.isEmpty());
    killed.kill();
    // The link stays, still naming the simulator's device. Whether that device node is gone cannot be
    // asked: the kernel hands its number to the next pseudo-terminal, often another test's at once.
    EXPECT_TRUE(QFileInfo(killed.linkPath()).isSymLink());
    EXPECT_EQ(QFileInfo(killed.linkPath()).symLinkTarget(), device);
}

TEST(SimulatorProcess, EndsWhenItsControlPipeCloses) {
    QProcess process;
    // The process id keeps test processes running side by side from sharing a link path.
    const QString link =
        QFileInfo(QDir::tempPath() + "/kt3650-sim-pipe-" + QString::number(getpid())).filePath();
    process.start(SimulatorProcess::executable(), {"--link", link});
    ASSERT_TRUE(process.waitForReadyRead(10000));
    EXPECT_EQ(process.readLine().trimmed(), "READY " + link.toUtf8());
    // Closing the simulator's standard input is the only request to end it gets here; it must exit
    // with 0 and remove its link.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST(SimulatorProcess, HelpNamesEveryOptionOnStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        QProcess process;
        process.start(SimulatorProcess::executable(), {QString::fromLatin1(option)});
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 0) << option;
        const QByteArray out = process.readAllStandardOutput();
        EXPECT_TRUE(out.startsWith("usage: kt3650-sim")) << out.constData();
        for (const char* name : {"--link", "--tcp", "--modbus-tcp", "--station", "--records", "--interval",
                                 "--time", "--fault", "--baud", "--request-time"})
            EXPECT_TRUE(out.contains(QByteArray("\n  ") + name + ' ')) << name;
        EXPECT_TRUE(process.readAllStandardError().isEmpty());
    }
}

TEST(SimulatorProcess, ABadCommandLineExitsWithUsage) {
    // In turn: no link given, a station of 0, and a late fault without its two numbers.
    for (const QStringList& arguments :
         {QStringList{"--station", "2"}, QStringList{"--link", "/tmp/x", "--station", "0"},
          QStringList{"--link", "/tmp/x", "--fault", "late"}}) {
        QProcess process;
        process.start(SimulatorProcess::executable(), arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(process.readAllStandardError().contains("usage: kt3650-sim"));
        // Standard output carries the READY line and the answers, so usage errors must appear on
        // standard error alone.
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    }
}
} // namespace
