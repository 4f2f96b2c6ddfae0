/*
 * Runs the command-line tool as a child process against a simulated recorder and checks what an
 * operator or a script would see: exit status, printed text or JSON, files written, archive
 * contents. The simulator also gives the other side of the story, the request frames it received
 * and a dump of its record memory. Helpers at the top decode that dump on their own and work out
 * the expected CSV rows and analysis figures, so a result is compared with the memory and not with
 * the tool's own arithmetic. A test starts its site, may change the simulator, runs the tool, then
 * looks at output and frames in that order.
 */
#include "archive/archive.h"
#include "link/hextext.h"
#include "records/decoding.h"
#include "tests/cli/ctlsite.h"
#include "tests/support/testbytes.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kt;

namespace {
// The tool with standard input, output and error on a terminal of its own (a pty), as an operator at a
// shell runs it: everything it wrote to the terminal and its exit status.
CtlRun runCtlOnTerminal(const QStringList& arguments) {
    // These byte arrays own the text that argv points into, so the list has to stay alive and
    // unchanged until execv has been called in the child.
    QList<QByteArray> args{ctlExecutable().toLocal8Bit()};
    for (const QString& a : arguments)
        args << a.toLocal8Bit();
    std::vector<char*> argv;
    // The loop takes a non-const reference because execv wants writable char pointers; data() then
    // points into the element held by args, not into a temporary copy.
    for (QByteArray& a : args)
        argv.push_back(a.data());
    // execv finds the end of the argument list by this null pointer, not by a count.
    argv.push_back(nullptr);
    CtlRun run;
    int master = -1;
    // forkpty opens the terminal pair, forks, and makes the child's end its controlling terminal
    // and its standard input, output and error. The three null arguments leave out the device
    // name, terminal modes and window size.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return run;
    // The child goes straight to execv. If that fails it leaves by _exit, which skips the exit
    // handlers and buffered output it inherited from the test process; 127 is the shell's usual
    // status for a command that could not be run.
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The output is drained before waitpid is called. A terminal buffers a limited amount, so a
    // tool that writes more than that would block, and waiting for its end first would never
    // return.
    QByteArray out;
    for (;;) {
        // The 60 seconds apply to one silent stretch, not to the whole run: a tool that keeps
        // writing can take longer. A timeout (0) and a poll error (-1) both end the loop.
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0)
            break;
        char buffer[4096];
        // A read may stop in the middle of a multi-byte Chinese character, so the pieces are
        // collected as bytes and decoded in one go after the loop.
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break; // EIO once the tool has ended and closed the terminal
        out.append(buffer, n);
    }
    ::close(master);
    int status = 0;
    // The status is examined only after waitpid has returned this child. A tool ended by a signal
    // is not WIFEXITED, so it counts as not finished and its exit code becomes -1.
    run.finished = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    run.exitCode = run.finished ? WEXITSTATUS(status) : -1;
    // Standard output and error share the terminal, so both arrive mixed in out. A test that needs
    // to tell them apart has to use the ordinary run with separate pipes.
    run.out = QString::fromUtf8(out);
    return run;
}

// A stored record's time (BCD bytes 2 to 7).
QDateTime recordTime(const QString& hex) {
    // fromHex skips characters that are not hex digits, so the blanks between the bytes of a dump
    // line do no harm.
    const QByteArray r = QByteArray::fromHex(hex.toLatin1());
    // Each byte is written as two hex digits and these are read as a decimal number: 0x25 becomes
    // "25" and then 25, not 37. That is what turns BCD into a value.
    const auto bcd = [&](int i) { return FormatHex(std::uint8_t(r.at(i))).toInt(); };
    // The record holds two year digits, so 2000 is added: 0x26 gives 2026. The result carries no
    // offset of its own; callers append one as text where they expect it.
    return QDateTime(QDate(2000 + bcd(2), bcd(3), bcd(4)), QTime(bcd(5), bcd(6), bcd(7)));
}

// A stored record as the CSV writes it after its number: ISO time (with the UTC offset of its instant, when
// the archive gave it one), then each channel's reading in hundredths (a high byte above 0x30 reads
// negative) with two decimals.
QString csvOfRecord(const QString& hex, const QString& offset = {}) {
    const QByteArray r = QByteArray::fromHex(hex.toLatin1());
    // ISODate of a local QDateTime prints no offset, for example 2025-03-02T00:19:00. The offset
    // is added as plain text, so the default empty one gives the form used when no archive is
    // involved.
    QStringList fields{recordTime(hex).toString(Qt::ISODate) + offset};
    // The channels are big-endian words one after the other: bytes 8 and 9 for the first, 10 and
    // 11 for the second.
    for (int c = 0; c < 2; ++c) {
        const int hi = std::uint8_t(r.at(8 + 2 * c));
        const int word = hi * 256 + std::uint8_t(r.at(9 + 2 * c));
        // 09 E6 is 2534 and gives 25.34. FF 6A is 65386; its high byte is above 0x30, so 65536 is
        // taken off and -150 gives -1.50. The largest word read as positive is 30 FF, 125.43; 31
        // 00 is already negative.
        fields << QString::number((hi > 0x30 ? word - 65536 : word) / 100.0, 'f', 2);
    }
    return fields.join(u',');
}

// The tool's environment in a zone of UTC+08:00 without summer time (a POSIX zone: no zone files needed).
QProcessEnvironment inChinaTime(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) {
    // POSIX writes the sign the other way round: CST-8 is a zone whose clock is eight hours ahead
    // of UTC. The environment is a by-value parameter, so the caller's copy keeps its own zone.
    environment.insert(QStringLiteral("TZ"), QStringLiteral("CST-8"));
    return environment;
}
// This text has to agree with the zone set by inChinaTime; tests append it to times whose offset
// came from a run in that zone.
const QString kChinaOffset = QStringLiteral("+08:00");

// The records of the simulator's dump as the raw data text shows them.
QString rawTextOf(const QStringList& dump) {
    // The records are joined before formatting so that the text has no seam between them. Twelve
    // bytes a record at three characters a byte make 36 characters for each.
    QByteArray bytes;
    for (const QString& hex : dump)
        bytes += QByteArray::fromHex(hex.toLatin1());
    return shownHex(bytes);
}
// A stored record's reading of a channel (0 or 1), in the unit: hundredths, a high byte above 0x30 negative.
double readingOf(const QString& hex, int channel) {
    // The same decoding as in csvOfRecord, but left as a number: sums, means and dew points need
    // the value before it is rounded to text.
    const QByteArray r = QByteArray::fromHex(hex.toLatin1());
    const int hi = std::uint8_t(r.at(8 + 2 * channel));
    const int word = hi * 256 + std::uint8_t(r.at(9 + 2 * channel));
    return (hi > 0x30 ? word - 65536 : word) / 100.0;
}

// The figures analyse --json should give for one channel of the simulator's records a minute apart, worked
// out here on their own from the dump: a run is consecutive readings on one side of the limits. Times carry
// the offset given (the recorder's in the archive).
struct ExpectedChannel {
    int count = 0;
    // The starting minimum and maximum lie far outside what two bytes can decode to (-529.92 to
    // 125.43), so the first reading replaces both. With no records they would stay as they are.
    double min = 1e9, max = -1e9, sum = 0, expSum = 0;
    QString minTime, maxTime;
    // Counted in readings, not seconds. The comparisons multiply by 60 because the records are a
    // minute apart.
    int above = 0, below = 0;
    // Kept as JSON objects with the same keys and value types as the tool's output, so that a
    // whole excursion can be compared at once and an extra or missing key shows.
    QList<QJsonObject> excursions;
    bool alarm = false;
};

// A single pass over the dump in memory order. It expects readings 60 seconds apart and takes the
// limits in the channel's unit and the delay in minutes; limits beyond any reading, such as -1e9
// and 1e9, stand for none.
ExpectedChannel expectedChannel(const QStringList& dump, int channel, double low, double high, int delayMin,
                                const QString& offset) {
    ExpectedChannel e;
    // The side of the previous reading: 1 above, -1 below, 0 in range or no reading yet. It
    // decides whether the next reading extends an excursion or opens a new one.
    int runSide = 0;
    for (const QString& hex : dump) {
        const double v = readingOf(hex, channel);
        const QString t = recordTime(hex).toString(Qt::ISODate) + offset;
        ++e.count;
        e.sum += v;
        // One term of the mean kinetic temperature: exp(-10000 / T) with T in kelvin. The mean of
        // these terms is turned back into degrees by the caller; 10000 K is the figure the tool is
        // expected to use when --mkt-dh-r is not given.
        e.expSum += std::exp(-10000.0 / (v + 273.15));
        // The comparison is strict, so when a minimum occurs twice the time of the first one is
        // kept. The maximum below follows the same rule.
        if (v < e.min) {
            e.min = v;
            e.minTime = t;
        }
        if (v > e.max) {
            e.max = v;
            e.maxTime = t;
        }
        // A reading equal to a limit is in range. With limits 24.5 and 25.8, a reading of 25.80
        // gives side 0 and 25.81 gives 1.
        const int side = v > high ? 1 : (v < low ? -1 : 0);
        (side > 0 ? e.above : e.below) += side != 0 ? 1 : 0;
        // Comparing with the previous side, not just testing for out of range, makes a jump from
        // above the upper limit to below the lower one a new excursion.
        if (side != 0 && side == runSide) {
            QJsonObject& x = e.excursions.last();
            x["end"] = t;
            x["readings"] = x["readings"].toInt() + 1;
            // Each reading stands for one whole minute, so three readings in a row last 180 s
            // although their first and last times are 120 s apart.
            x["duration_s"] = x["readings"].toInt() * 60;
            // The peak is the reading furthest out: the highest on the upper side, the lowest on
            // the lower. Equal readings do not move peak_time, which stays at the first.
            if (side > 0 ? v > x["peak"].toDouble() : v < x["peak"].toDouble()) {
                x["peak"] = v;
                x["peak_time"] = t;
            }
        } else if (side != 0) {
            // A run opens with a single reading, which already counts as 60 s and is its own
            // start, end and peak.
            e.excursions.append({{"side", side > 0 ? "high" : "low"},
                                 {"start", t},
                                 {"end", t},
                                 {"readings", 1},
                                 {"duration_s", 60},
                                 {"peak", v},
                                 {"peak_time", t}});
        }
        // An in-range reading stores 0 here and so closes the run; the next reading out of range
        // opens another excursion even if it is on the same side.
        runSide = side;
        // Testing side first keeps last() away from an empty list. With a delay of 2 minutes the
        // alarm comes at the second reading in a row (120 s); with a delay of 0 the first reading
        // out of range is enough.
        if (side != 0 && e.excursions.last()["readings"].toInt() * 60 >= delayMin * 60)
            e.alarm = true;
    }
    return e;
}
} // namespace

// QTest runs the private slots one by one. A slot whose name ends in _data fills the table for the
// slot without that ending, which then runs once per row and reads it with QFETCH; the names must
// match for the pair to work. The tests start their own simulator and settings directory, so they
// do not depend on each other's order.
class TestKt3650ctl : public QObject {
    Q_OBJECT

private slots:
    void infoPrintsCountersIntervalAndClock() {
        START_SITE(site, {"--records", "25", "--interval", "60"});
        const CtlRun r = site.run({"info"});
        VERIFY_EXIT(r, 0);
        const QStringList lines = r.lines();
        QCOMPARE(lines.value(0),
                 QStringLiteral("串口：COM1 (%1)，9600 bit/s，站号 2").arg(site.sim.linkPath()));
        // A record takes 12 bytes, so 25 records put the pointer at 300.
        QCOMPARE(lines.mid(1, 4), (QStringList{"条数：25", "指针：300", "页数：3", "时间间隔：60 秒"}));
        // The clock and its offset change from run to run, so these two lines are checked by their
        // beginning alone.
        QVERIFY2(lines.value(5).startsWith("记录仪时钟：20"), qPrintable(r.out));
        QVERIFY2(lines.value(6).startsWith("偏差："), qPrintable(r.out));
        // The total is fixed too: a further line would break scripts that read the output by
        // position, and it would pass the checks above.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(r.err, QString()); // nothing to report, no progress off a terminal
    }

    void infoAt115200() {
        // The rate is given twice, to the simulator and to the tool. The printed heading below
        // shows that the option reached the tool's settings.
        START_SITE(site, {"--records", "25", "--interval", "60", "--baud", "115200"});
        const CtlRun r = site.run({"info", "--baud", "115200"});
        VERIFY_EXIT(r, 0);
        const QStringList lines = r.lines();
        QCOMPARE(lines.value(0),
                 QStringLiteral("串口：COM1 (%1)，115200 bit/s，站号 2").arg(site.sim.linkPath()));
        QCOMPARE(lines.mid(1, 4), (QStringList{"条数：25", "指针：300", "页数：3", "时间间隔：60 秒"}));
    }

    void infoJsonGivesTheSameFigures() {
        START_SITE(site, {"--records", "120", "--interval", "30"});
        const CtlRun r = site.run({"info", "--json"});
        VERIFY_EXIT(r, 0);
        const QJsonObject o = r.json();
        QCOMPARE(o.value("records").toInt(), 120);
        // 120 records of 12 bytes end at address 1440.
        QCOMPARE(o.value("pointer").toInt(), 1440);
        QCOMPARE(o.value("pages").toInt(), 13);
        QCOMPARE(o.value("intervalSeconds").toInt(), 30);
        QCOMPARE(o.value("station").toInt(), 2);
        QCOMPARE(o.value("port").toString(), QString("COM1"));
        QCOMPARE(o.value("device").toString(), site.sim.linkPath());
        // fromString gives an invalid QDateTime both for a missing key and for a wrong format, so
        // this one check covers the two. The offset below uses 99 as its fallback for a similar
        // reason: a missing key must not pass as 0.
        QVERIFY(QDateTime::fromString(o.value("clock").toString(), Qt::ISODate).isValid());
        // The simulator's clock is this computer's; a read lands within the second either side.
        QVERIFY2(std::abs(o.value("offsetSeconds").toInt(99)) <= 1, qPrintable(r.out));
    }

    void commandLineOverridesTheSettingsFiles() {
        START_SITE(site, {"--station", "7", "--records", "3"});
        // ModSet.set says station 2; the simulator answers as 7, reached through its device path.
        const CtlRun r = site.run({"info", "--json", "--station", "7", "--port", site.sim.linkPath()});
        // The tool has to put station 7 into its requests to get this far, since the settings file
        // alone would have it ask for station 2.
        VERIFY_EXIT(r, 0);
        QCOMPARE(r.json().value("records").toInt(), 3);
        QCOMPARE(r.json().value("station").toInt(), 7);
        // A line given by device path has no COM number. The key must still be there with the
        // value null: for an absent key QJsonObject returns an undefined value, and isNull() is
        // false for that.
        QVERIFY(r.json().value("port").isNull());
    }

    void clockReportsTheOffsetWithoutWriting() {
        START_SITE(site, {"--time", "2024-01-01 00:00:00"});
        const CtlRun r = site.run({"clock", "--json"});
        VERIFY_EXIT(r, 0);
        // The simulated clock keeps running, so the last digit of the seconds is left open; the
        // read has to come within ten seconds of the start.
        QVERIFY2(r.json().value("clock").toString().startsWith("2024-01-01T00:00:0"), qPrintable(r.out));
        // The offset is the recorder's time less the computer's, so a recorder that is behind
        // gives a negative one. 1e7 seconds are about 116 days, far less than the distance to
        // January 2024.
        QVERIFY2(r.json().value("offsetSeconds").toDouble() < -1e7, qPrintable(r.out));
        QCOMPARE(r.json().value("synced").toBool(), false);
        // Function 06 writes a register. Without --sync no such frame may have gone out, whatever
        // the JSON says.
        QCOMPARE(site.framesOf("06"), QStringList());
    }

    void clockSyncSetsARecorderThatIsOff() {
        START_SITE(site, {"--time", "2024-01-01 00:00:00"});
        const CtlRun r = site.run({"clock", "--sync"});
        VERIFY_EXIT(r, 0);
        const QStringList lines = r.lines();
        // The first line is the clock as it stood before the setting; the new time is in the line
        // checked next, which begins with this century's digits.
        QVERIFY2(lines.value(0).startsWith("记录仪时钟：2024-01-01 00:00:0"), qPrintable(r.out));
        QVERIFY2(lines.value(2).startsWith("已按本机时间校准；读回时钟：20"), qPrintable(r.out));
        // A second may tick over between writing the clock and reading it back, so an offset of
        // one second either way is accepted.
        QVERIFY2(QRegularExpression("^校准后偏差：(0|\\+1|-1) 秒").match(lines.value(3)).hasMatch(),
                 qPrintable(r.out));
        // The four clock registers, 37 down to 34, then coil 8.
        const QStringList writes = site.framesOf("06");
        QCOMPARE(writes.size(), 4);
        // Station 02, function 06, register 0x0025 (37), and a value whose first byte is 20, the
        // leading digits of the year in BCD. The last of the four goes to 0x0022 (34).
        QVERIFY(writes.at(0).startsWith("02 06 00 25 20"));
        QVERIFY(writes.at(3).startsWith("02 06 00 22"));
        // Function 05 switches a coil: coil 0x0008 gets FF 00, which means on, and the last two
        // bytes are the CRC. The single entry in the list also shows that the coil was written
        // once.
        QCOMPARE(site.framesOf("05"), QStringList{"02 05 00 08 FF 00 0D CB"});

        // A new process asks the simulator again, so the result rests on the clock it now keeps
        // and not on what the first run reported about itself.
        const CtlRun after = site.run({"info", "--json"});
        VERIFY_EXIT(after, 0);
        // toInt(99) makes a missing or non-numeric offset fail; with the usual default of 0 it
        // would look like a perfect clock.
        QVERIFY2(std::abs(after.json().value("offsetSeconds").toInt(99)) <= 1, qPrintable(after.out));
    }

    // A time the recorder took is kept as a setting of its clock, in the computer's offset then.
    void clockSyncKeepsTheSettingWithTheComputersOffset() {
        START_SITE(site, {"--time", "2024-01-01 00:00:00"});
        const QString archive = site.path("archive.sqlite");
        // The zone is fixed for the child process so that the stored offset is known in advance,
        // whatever zone the test machine is in.
        VERIFY_EXIT(site.run({"clock", "--sync", "--archive", archive}, 60000, inChinaTime()), 0);
        Archive kept(ArchiveLocation::sqlite(archive));
        // No --recorder was given, so the archive uses the name made from the port and the
        // station, COM1 and 2.
        const ArchiveClockSettings read = kept.clockSettings(QStringLiteral("COM1-2号站"));
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.settings.size(), std::size_t(1));
        const ClockSetting& set = read.settings.front();
        QCOMPARE(set.offsetSeconds, 8 * 3600);
        // clockTime counts the clock's face as if it were UTC, so its distance from the real
        // instant is the offset itself: 28800 seconds for +08:00.
        QCOMPARE(set.clockTime - set.setUtc, std::int64_t(8 * 3600));
        QCOMPARE(set.how, QStringLiteral("clock --sync"));
        // The instant is compared with the test machine's own time. A setting stored as local time
        // by mistake would be eight hours out and fail.
        QVERIFY(std::abs(set.setUtc - QDateTime::currentSecsSinceEpoch()) < 60);
    }

    // Set in summer time (+02:00) on 1 July and an hour back in winter time (+01:00) on 25 October at 01:00
    // UTC: the recorder's memory holds 01:00 to 02:30 of summer time, then 02:00 to 03:00 of winter time.
    // Every record is archived once, in the order of its instant, and the CSV's offset changes where the
    // clock was set back.
    void theHourAClockWasSetBackIsArchivedOncePerReading() {
        START_SITE(site, {"--time", "2026-10-25 01:00:00"});
        // Four half-hourly readings in summer time, then the clock goes back: 02:00 and 02:30
        // occur a second time before 03:00. By instant all seven are 30 minutes apart.
        const QStringList clock{"01:00", "01:30", "02:00", "02:30", "02:00", "02:30", "03:00"};
        // Each step sets the clock, the live values and then stores, in that order, because store
        // records what the simulator holds at that moment. Channel 1 gets 1000 for k = 0 (10.00)
        // up to 1600 for k = 6 (16.00).
        for (int k = 0; k < clock.size(); ++k) {
            // Readings of their own, 10.00 ℃ upward, so that the order of the rows shows.
            for (const QString& line :
                 {QStringLiteral("time 2026-10-25 %1:00").arg(clock.at(k)),
                  QStringLiteral("live %1 5000").arg(1000 + 100 * k), QStringLiteral("store")})
                QVERIFY2(site.sim.command(line), qPrintable(site.sim.lastAnswer()));
        }
        const QString archive = site.path("archive.sqlite");
        {
            // The block ends the archive object's life before the tool is started, so the test
            // does not hold the database while another process works on it.
            Archive settings(ArchiveLocation::sqlite(archive));
            // Builds seconds since the epoch from UTC fields. The clock's face is passed through
            // it as well, since it is stored as if it were UTC.
            const auto utc = [](int month, int day, int hour) {
                return QDateTime(QDate(2026, month, day), QTime(hour, 0), QTimeZone::utc())
                    .toSecsSinceEpoch();
            };
            // At 10:00 UTC the clock was set to show 12:00, hence 7200. The settings are written
            // before any download because the import needs them to find each record's offset.
            QVERIFY(settings
                        .addClockSetting(QStringLiteral("冷库一号"),
                                         {utc(7, 1, 10), utc(7, 1, 12), 7200, QStringLiteral("同步时钟")})
                        .ok);
            // At 01:00 UTC the summer clock would have shown 03:00; it was set to 02:00, hence
            // 3600. Records in memory after the step back belong to this setting.
            QVERIFY(settings
                        .addClockSetting(QStringLiteral("冷库一号"),
                                         {utc(10, 25, 1), utc(10, 25, 2), 3600, QStringLiteral("同步时钟")})
                        .ok);
        }
        // Entries 2 and 4 show the same 02:00 but are an hour apart: 00:00 UTC and 01:00 UTC. The
        // offset is what tells them apart.
        const QStringList expected{"2026-10-25T01:00:00+02:00", "2026-10-25T01:30:00+02:00",
                                   "2026-10-25T02:00:00+02:00", "2026-10-25T02:30:00+02:00",
                                   "2026-10-25T02:00:00+01:00", "2026-10-25T02:30:00+01:00",
                                   "2026-10-25T03:00:00+01:00"};
        // Takes the second field of each row, the time, and leaves out the heading row. Field 0 is
        // the record number, which a download fills in and an export leaves empty.
        const auto timesOf = [](const QStringList& rows) {
            QStringList times;
            for (const QString& row : rows.mid(1))
                times << row.section(u',', 1, 1);
            return times;
        };
        const CtlRun download = site.run({"download", "--archive", archive, "--recorder", "冷库一号",
                                          "--json", "--csv", site.path("download.csv")});
        VERIFY_EXIT(download, 0);
        // Were records told apart by the clock's face alone, the second 02:00 and 02:30 would be
        // taken for records already there and 5 would be added instead of 7.
        QCOMPARE(download.json().value("added").toInt(), 7);
        QCOMPARE(download.json().value("first").toString(), expected.first());
        QCOMPARE(download.json().value("last").toString(), expected.last());
        QCOMPARE(timesOf(csvRows(site.path("download.csv"))), expected);
        const CtlRun again = site.run({"download", "--archive", archive, "--recorder", "冷库一号", "--json"});
        VERIFY_EXIT(again, 0);
        // The second download has to work out the same instants again from the stored settings; a
        // different choice of offset for one record would show here as an added one.
        QCOMPARE(again.json().value("added").toInt(), 0);
        QCOMPARE(again.json().value("present").toInt(), 7);

        const CtlRun exported = site.run(
            {"export", "--archive", archive, "--recorder", "冷库一号", "--csv", site.path("archive.csv")});
        VERIFY_EXIT(exported, 0);
        const QStringList rows = csvRows(site.path("archive.csv"));
        QCOMPARE(timesOf(rows), expected);
        // The readings in the order they were made: the simulator's memory order.
        const QStringList dump = site.sim.dump();
        QCOMPARE(dump.size(), 7);
        for (int k = 0; k < 7; ++k) {
            // Row 0 is the heading, so record k is in row k + 1. The row's readings start at field
            // 2, while csvOfRecord has no number field and its readings start at field 1.
            QCOMPARE(rows.at(k + 1).section(u',', 2), csvOfRecord(dump.at(k)).section(u',', 1));
            QCOMPARE(rows.at(k + 1).section(u',', 2, 2), QString::number(10 + k) + QStringLiteral(".00"));
        }

        // Above 11.50 ℃ from 12.00 at 02:00 +02:00 through the set-back to 16.00 at 03:00 +01:00: one
        // excursion of five readings 30 minutes apart, and the alarm after 90 minutes at its third reading.
        VERIFY_EXIT(site.run({"profile", "--archive", archive, "--recorder", "冷库一号", "--channel", "1",
                              "--high", "11.5", "--delay", "90"}),
                    0);
        const CtlRun analysed =
            site.run({"analyse", "--archive", archive, "--recorder", "冷库一号", "--json"});
        VERIFY_EXIT(analysed, 0);
        const QJsonObject c1 = analysed.json().value("channels").toArray().at(0).toObject();
        // The interval comes from the instants. By the clock's face there is a step of -30 minutes
        // between the fourth and fifth record; by instant every step is 1800 s.
        QCOMPARE(analysed.json().value("interval_s").toInt(), 1800);
        QCOMPARE(c1.value("min_time").toString(), expected.at(0));
        QCOMPARE(c1.value("max_time").toString(), expected.at(6));
        // The run starts at entry 2 (12.00, above 11.5). Its third reading, entry 4, completes 3 x
        // 30 = 90 minutes and so meets the delay.
        QCOMPARE(c1.value("alarm_time").toString(), expected.at(4));
        const QJsonArray excursions = c1.value("excursions").toArray();
        QCOMPARE(excursions.size(), 1);
        QCOMPARE(excursions.at(0)["start"].toString(), expected.at(2));
        // The end is the time of the last reading out of range, while the duration counts that
        // reading's interval too: 5 x 1800 = 9000 s, although start and end are 7200 s apart.
        QCOMPARE(excursions.at(0)["end"].toString(), expected.at(6));
        QCOMPARE(excursions.at(0)["readings"].toInt(), 5);
        QCOMPARE(excursions.at(0)["duration_s"].toInt(), 9000);
        const CtlRun text = site.run({"analyse", "--archive", archive, "--recorder", "冷库一号"});
        VERIFY_EXIT(text, 0);
        QVERIFY2(text.out.contains(QStringLiteral(
                     "超上限 2026-10-25 02:00:00 +02:00 至 2026-10-25 03:00:00 +01:00，5 条，150 分钟")),
                 qPrintable(text.out));
        QVERIFY2(text.out.contains(QStringLiteral("报警（2026-10-25 02:00:00 +01:00）")),
                 qPrintable(text.out));
        QVERIFY2(text.out.contains(QStringLiteral("通道 1 环境温度：7 条")), qPrintable(text.out));
        // In English the channel's quantity too; the recorder's name is the operator's.
        const CtlRun english =
            site.run({"--lang", "en", "analyse", "--archive", archive, "--recorder", "冷库一号"});
        VERIFY_EXIT(english, 0);
        QVERIFY2(english.out.contains(QStringLiteral("Channel 1 Air temperature: 7 records")),
                 qPrintable(english.out));
        // The recorder's name is the one Chinese text allowed in the English output. It is taken
        // out first, and then no character of the range 4E00 to 9FFF, the common Chinese
        // ideographs, may be left.
        QString unnamed = english.out;
        unnamed.remove(QStringLiteral("冷库一号"));
        QVERIFY2(!unnamed.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))),
                 qPrintable(english.out));
    }

    void clockSyncLeavesAClockWithinTheOffset() {
        START_SITE(site, {"--time", "2024-01-01 00:00:00"});
        // Years off is beyond the largest offset allowed, a day.
        const CtlRun far = site.run({"clock", "--sync", "--max-offset", "86400", "--json"});
        VERIFY_EXIT(far, 0);
        QCOMPARE(far.json().value("synced").toBool(), true);
        // One coil write means one setting. The count is taken again after the second run and must
        // still be 1, which shows that the clock was then left alone.
        QCOMPARE(site.framesOf("05").size(), 1);

        const CtlRun near = site.run({"clock", "--sync", "--max-offset", "5"});
        VERIFY_EXIT(near, 0);
        // The first run has brought the clock to the computer's time, so the remaining offset is
        // within the 5 seconds allowed.
        QVERIFY2(near.lines().contains("偏差未超过 5 秒，未校准"), qPrintable(near.out));
        QCOMPARE(site.framesOf("05").size(), 1);
    }

    // With an archive named, a clock that was set leaves its "写时钟" entry: the clock as read before, the
    // time written, the outcome and the clock read back. A clock left alone leaves none.
    void clockSyncLeavesItsAuditEntry() {
        START_SITE(site, {"--time", "2024-01-01 00:00:00"});
        const QString archive = site.path("archive.sqlite");
        const QStringList withArchive{"--archive", archive, "--recorder", "冷库一号"};
        VERIFY_EXIT(site.run(QStringList{"clock", "--sync"} + withArchive), 0);
        // The clock is right by now, so this run finds nothing to set. It is there to show that
        // such a run adds no entry of its own.
        VERIFY_EXIT(site.run(QStringList{"clock", "--sync", "--max-offset", "5"} + withArchive), 0);
        const CtlRun listed = site.run({"audit", "--archive", archive, "--kind", "clock.write", "--json"});
        VERIFY_EXIT(listed, 0);
        // audit --json prints one object per line instead of one document, so the lines are
        // counted and parsed separately.
        const QStringList entries = listed.lines();
        QCOMPARE(entries.size(), 1);
        const QJsonObject entry = QJsonDocument::fromJson(entries.constFirst().toUtf8()).object();
        QCOMPARE(entry.value("recorder").toString(), QStringLiteral("冷库一号"));
        QVERIFY2(entry.value("old").toString().startsWith("2024-01-01 00:00:0"), qPrintable(listed.out));
        // The entry's new value carries three things in one text: the date written, the word that
        // all requests were confirmed, and the clock as read back.
        const QString written = entry.value("new").toString();
        QVERIFY2(written.startsWith(QDate::currentDate().toString(Qt::ISODate)) &&
                     written.contains(QStringLiteral("全部请求已确认")) &&
                     written.contains(QStringLiteral("读回：")),
                 qPrintable(written));
        // The entry has to be linked into the audit chain properly, not just be listed; --verify
        // gives 0 when the chain is whole.
        VERIFY_EXIT(site.run({"audit", "--archive", archive, "--verify"}), 0);
    }

    void liveShowsEachReadingWithItsChannelTypes_data() {
        QTest::addColumn<QByteArray>("modSet");
        QTest::addColumn<QString>("live");
        QTest::addColumn<QString>("reading");
        // The first two numbers of modSet choose the channels' captions and units, the third is
        // the station. The simulator's live command takes the two raw words.
        QTest::newRow("temperatureAndHumidity") << QByteArray("1,2,2\r\n") << "live 2534 6000"
                                                << "环境温度 25.34 ℃  环境湿度 60.00 %RH";
        // 65386 is above the sign boundary and gives -150, shown as -01.50. The second word,
        // 65535, is expected as 00.00 and not as the -0.01 that plain sign handling would give.
        QTest::newRow("negativeAndNoSensor") << QByteArray("0,3,2\r\n") << "live 65386 65535"
                                             << "土壤温度 -01.50 ℃  土壤水分 00.00 %";
        // One caption holds blanks of its own and its unit is blank, so the gap before the next
        // channel must still come out as expected.
        QTest::newRow("unitThatIsASpace") << QByteArray("7,11,2\r\n") << "live 700 35"
                                          << "酸 碱 度 07.00  PM2.5 值 35.00 ug/m3";
        // A channel type without a caption falls back to the channel's number and the raw signed
        // word: 40001 - 65536 = -25535, with no division by 100.
        QTest::newRow("channelWithoutType") << QByteArray("1,12,2\r\n") << "live 2534 40001"
                                            << "环境温度 25.34 ℃  通道2 原始值 -25535";
    }

    void liveShowsEachReadingWithItsChannelTypes() {
        QFETCH(QByteArray, modSet);
        QFETCH(QString, live);
        QFETCH(QString, reading);
        START_SITE(site, {}, modSet);
        QVERIFY2(site.sim.command(live), qPrintable(site.sim.lastAnswer()));
        const CtlRun r = site.run({"live", "--count", "3", "--interval", "250"});
        VERIFY_EXIT(r, 0);
        const QStringList lines = r.lines();
        QCOMPARE(lines.size(), 3);
        for (const QString& line : lines) {
            // The first 19 characters are the date and time; two blanks follow, so the reading
            // starts at position 21.
            QVERIFY2(QDateTime::fromString(line.left(19), "yyyy-MM-dd HH:mm:ss").isValid(), qPrintable(line));
            QCOMPARE(line.mid(21), reading);
        }
        // Function 03 reads the live values. Three lines from three requests show that no reading
        // was printed twice and none was asked for in vain.
        QCOMPARE(site.framesOf("03").size(), 3);
    }

    void liveJsonCarriesValuesAndRawReadings() {
        START_SITE(site, {});
        QVERIFY(site.sim.command("live 65386 6000"));
        const CtlRun r = site.run({"live", "--count", "2", "--json"});
        VERIFY_EXIT(r, 0);
        QCOMPARE(r.lines().size(), 2);
        // The second line is parsed, not the first, so the output is shown to stay one complete
        // object per line as readings go on.
        const QJsonObject o = QJsonDocument::fromJson(r.lines().at(1).toUtf8()).object();
        QCOMPARE(o.value("ok").toBool(), true);
        const QJsonArray channels = o.value("channels").toArray();
        QCOMPARE(channels.size(), 2);
        QCOMPARE(channels.at(0).toObject().value("caption").toString(), QString("环境温度"));
        QCOMPARE(channels.at(0).toObject().value("value").toDouble(), -1.5);
        // raw is already signed: 65386 appears as -150, and value is that number divided by 100.
        QCOMPARE(channels.at(0).toObject().value("raw").toInt(), -150);
        QCOMPARE(channels.at(1).toObject().value("unit").toString(), QString("%RH"));
        QCOMPARE(channels.at(1).toObject().value("value").toDouble(), 60.0);
    }

    void liveEndsInOrderOnSigterm() {
        START_SITE(site, {});
        QProcess process;
        // live without --count has no end of its own, so the process is started directly and given
        // the settings directory by hand; a helper that waits for the end would not return.
        process.start(ctlExecutable(), {"live", "--interval", "200", "--dir", site.dir.path()});
        QVERIFY(process.waitForStarted());
        QByteArray out;
        // Reading empties the pipe's buffer, so each try adds to what came before. Waiting for a
        // caption also makes sure the tool is in its reading loop when the signal is sent.
        QTRY_VERIFY2_WITH_TIMEOUT((out += process.readAllStandardOutput()).contains("环境温度"),
                                  process.readAllStandardError().constData(), 10000);
        ::kill(pid_t(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(10000));
        // A process killed by the signal's default action would be reported as CrashExit.
        // NormalExit with status 0 shows that the tool handled SIGTERM and returned by itself.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

    void liveGivesUpAfterThreeMissedReadings_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("missed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("zh") << "zh"
                            << "环境温度"
                            << "无读数：无回复"
                            << "kt3650ctl: 记录仪无应答：连续 3 次读数未得到有效回复";
        QTest::newRow("en")
            << "en"
            << "Air temperature"
            << "no reading: no reply"
            << "kt3650ctl: no answer from the recorder: 3 readings in a row got no valid reply";
    }
    void liveGivesUpAfterThreeMissedReadings() {
        QFETCH(QString, lang);
        QFETCH(QString, channel);
        QFETCH(QString, missed);
        QFETCH(QString, reason);
        START_SITE(site, {});
        QProcess process;
        process.start(ctlExecutable(),
                      {"live", "--interval", "200", "--lang", lang, "--dir", site.dir.path()});
        QVERIFY(process.waitForStarted());
        QByteArray out;
        // One good reading is awaited before the simulator falls silent, so the test covers a line
        // that worked and then stopped, not one that never answered.
        QTRY_VERIFY_WITH_TIMEOUT((out += process.readAllStandardOutput()).contains(channel.toUtf8()), 10000);
        QVERIFY(site.sim.command("fault silent"));
        QVERIFY(process.waitForFinished(20000));
        // Lines written between the last poll and the end are still in the pipe and must be added
        // before the missed readings are counted.
        out += process.readAllStandardOutput();
        QCOMPARE(process.exitCode(), 4);
        // Exactly three: two would mean giving up early, four that the count ran past its limit.
        // The exit status 4 is the same as for a recorder that is silent from the start.
        QVERIFY2(out.count(missed.toUtf8()) == 3, out.constData());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.startsWith(reason), qPrintable(err));
    }

    // Each subcommand against a recorder that keeps silent: exit status 4 and a reason naming the line and
    // the wait, once the attempts are spent.
    void silentRecorder_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("what");
        // info and download are expected to fail at the same request because both begin with the
        // record information. live has no named request in its reason; it reports that not one
        // reading got a reply.
        QTest::newRow("info") << QStringList{"info"} << "“读记录信息”3 次请求均未得到有效回复";
        QTest::newRow("clock") << QStringList{"clock", "--sync"} << "“读时钟”3 次请求均未得到有效回复";
        QTest::newRow("live") << QStringList{"live", "--count", "1"} << "没有一次读数得到有效回复";
        QTest::newRow("download") << QStringList{"download"} << "“读记录信息”3 次请求均未得到有效回复";
    }

    void silentRecorder() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, what);
        START_SITE(site, {"--records", "5"});
        QVERIFY(site.sim.command("fault silent"));
        // 20 seconds leave room for three attempts of 200 ms and the process start, and still end
        // a run that hangs.
        const CtlRun r = site.run(arguments, 20000);
        VERIFY_EXIT(r, 4);
        // Only live prints what it got: a line per reading.
        if (arguments.first() == u"live")
            QVERIFY2(r.out.endsWith(" 无读数：无回复\n"), qPrintable(r.out));
        else
            QCOMPARE(r.out, QString());
        const QStringList err = r.err.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(err.size() == 1, qPrintable(r.err)); // one line
        QVERIFY2(err.first().startsWith("kt3650ctl: 记录仪无应答："), qPrintable(r.err));
        QVERIFY2(err.first().contains(what), qPrintable(r.err));
        // The station, the port with its device and the rate are in the message because they are
        // what an operator checks first when nothing answers.
        QVERIFY2(
            err.first().contains(QStringLiteral("站号 2，COM1 (%1)，9600 bit/s").arg(site.sim.linkPath())),
            qPrintable(r.err));
        QVERIFY2(err.first().contains("等待 200 ms"), qPrintable(r.err));
        QVERIFY2(err.first().endsWith("最后一次：无回复）"), qPrintable(r.err));
        // Nothing but reads went out: a silent recorder gets no clock written.
        QCOMPARE(site.framesOf("06"), QStringList());
    }

    void garbledRepliesAreNotTakenForValues() {
        START_SITE(site, {"--records", "5"});
        // The simulator answers, but with a wrong CRC. The tool has to treat that like no reply
        // (status 4), and the last words of the reason are what tells the two cases apart.
        QVERIFY(site.sim.command("fault badcrc"));
        const CtlRun r = site.run({"info"}, 20000);
        VERIFY_EXIT(r, 4);
        QVERIFY2(r.err.trimmed().endsWith("最后一次：CRC 错误）"), qPrintable(r.err));
        QCOMPARE(r.out, QString());
    }

    void portThatCannotBeOpened_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("devicePath") << QStringList{"info", "--port", "/dev/kt3650-no-such-device"}
                                    << "kt3650ctl: 无法打开串口 /dev/kt3650-no-such-device：No such device.";
        // COM40 has no entry in ports.set: it stands for /dev/ttyS39, which a test machine does not have.
        QTest::newRow("comNumberWithoutDevice")
            << QStringList{"live", "--port", "COM40"}
            << "kt3650ctl: 无法打开串口 COM40 (/dev/ttyS39)：No such device.";
    }

    void portThatCannotBeOpened() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        START_SITE(site, {});
        const CtlRun r = site.run(arguments, 20000);
        VERIFY_EXIT(r, 3);
        // The whole text is compared, so a COM name must be shown with the device it stands for,
        // and a path by itself without brackets.
        QCOMPARE(r.err.trimmed(), reason);
        QCOMPARE(r.out, QString());
    }

    void portHeldByAnotherProgram() {
        START_SITE(site, {});
        QProcess live;
        live.start(ctlExecutable(), {"live", "--interval", "200", "--dir", site.dir.path()});
        QVERIFY(live.waitForStarted());
        QByteArray out;
        // The first reading proves that the other process has the port open. Without this wait,
        // info could get there first and the test would check the wrong thing.
        QTRY_VERIFY_WITH_TIMEOUT((out += live.readAllStandardOutput()).contains("环境温度"), 10000);
        // A second program on the same line would mix its frames into the first one's.
        const CtlRun r = site.run({"info"}, 20000);
        VERIFY_EXIT(r, 3);
        // The text after the colon is the system's reason and is left open; the beginning has to
        // name the port and its device.
        QVERIFY2(
            r.err.startsWith(QStringLiteral("kt3650ctl: 无法打开串口 COM1 (%1)：").arg(site.sim.linkPath())),
            qPrintable(r.err));
        live.terminate();
        QVERIFY(live.waitForFinished(10000));
        // The first program ends normally after the second one's attempt, so being refused the
        // port did not disturb the one holding it.
        QCOMPARE(live.exitCode(), 0);
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("noSubcommand") << QStringList{} << "缺少子命令";
        QTest::newRow("unknownSubcommand") << QStringList{"erase"} << "未知的子命令“erase”";
        QTest::newRow("optionOfAnotherSubcommand")
            << QStringList{"info", "--count", "3"} << "info 不接受此选项";
        // 12345 is a whole number but not a rate a serial line runs at, and 0 is not a rate at
        // all. Both are refused with the value quoted.
        QTest::newRow("baudNoSerialLineRuns") << QStringList{"info", "--baud", "12345"} << "--baud “12345”";
        QTest::newRow("baudNotARate") << QStringList{"info", "--baud", "0"} << "--baud “0”";
        QTest::newRow("stationOutOfRange") << QStringList{"info", "--station", "251"} << "--station “251”";
        QTest::newRow("countNotANumber") << QStringList{"live", "--count", "many"} << "--count “many”";
        QTest::newRow("exportWithoutArchive") << QStringList{"export", "--recorder", "a", "--csv", "x.csv"}
                                              << "export 需要 --archive FILE 或 --archive-set";
        QTest::newRow("exportWithoutRecorder")
            << QStringList{"export", "--archive", "a.sqlite", "--csv", "x.csv"}
            << "export 需要 --recorder NAME";
        QTest::newRow("exportWithoutCsv")
            << QStringList{"export", "--archive", "a.sqlite", "--recorder", "a"} << "export 需要 --csv FILE";
        QTest::newRow("twoArchives") << QStringList{"download", "--archive", "a.sqlite", "--archive-set"}
                                     << "--archive 和 --archive-set 只能选一个";
        QTest::newRow("fromNotATime") << QStringList{"export", "--archive", "a.sqlite", "--recorder", "a",
                                                     "--csv",  "x.csv",     "--from",   "yesterday"}
                                      << "--from “yesterday”";
        QTest::newRow("fromAfterTo") << QStringList{"export",     "--archive", "a.sqlite",  "--recorder",
                                                    "a",          "--csv",     "x.csv",     "--from",
                                                    "2025-03-02", "--to",      "2025-03-01"}
                                     << "--from 晚于 --to";
        // 1e308 and 1e-300 are valid doubles, so a check that the text is a number would let them
        // through; it takes the range of 1000 to 50000 K to stop them.
        QTest::newRow("activationEnergyHuge")
            << QStringList{"analyse", "--archive", "a.sqlite", "--recorder", "a", "--mkt-dh-r", "1e308"}
            << "--mkt-dh-r 应在 1000 到 50000 K 之间";
        QTest::newRow("activationEnergyTiny") << QStringList{"download", "--analyse", "--mkt-dh-r", "1e-300"}
                                              << "--mkt-dh-r 应在 1000 到 50000 K 之间";
        QTest::newRow("failOnAlarmWithoutAnalyse")
            << QStringList{"download", "--fail-on-alarm"} << "--fail-on-alarm 需要 --analyse";
        QTest::newRow("profileWithoutChannel")
            << QStringList{"profile", "--archive", "a.sqlite", "--recorder", "a"} << "profile 需要 --channel";
        QTest::newRow("profileLowAboveHigh")
            << QStringList{"profile", "--archive", "a.sqlite", "--recorder", "a", "--channel",
                           "1",       "--low",     "9",        "--high",     "8"}
            << "--low 大于 --high";
        QTest::newRow("profileLimitNotANumber")
            << QStringList{"profile",   "--archive", "a.sqlite", "--recorder", "a",
                           "--channel", "2",         "--high",   "hot"}
            << "--high “hot”应为数值或 none";
        QTest::newRow("analyseWithoutRecorder")
            << QStringList{"analyse", "--archive", "a.sqlite"} << "analyse 需要 --recorder NAME";
        QTest::newRow("portNeitherPathNorCom")
            << QStringList{"info", "--port", "ttyUSB0"} << "--port “ttyUSB0”";
    }

    void usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        START_SITE(site, {});
        const CtlRun r = site.run(arguments);
        VERIFY_EXIT(r, 2);
        // The rows hold just the part of the message that matters, so contains() is used; the
        // fixed beginning with the tool's name is checked separately.
        QVERIFY2(r.err.startsWith("kt3650ctl: ") && r.err.contains(reason), qPrintable(r.err));
        // The arguments must be judged before the line is used: a mistyped command sends the
        // recorder nothing.
        QCOMPARE(site.sim.receivedFrames(), QStringList());
    }

    void noPortAnywhereIsAUsageError() {
        QTemporaryDir empty;
        // runCtl is used without a site, and --dir points to an empty folder, so no settings file
        // can supply a port.
        const CtlRun r = runCtl({"info", "--dir", empty.path()});
        VERIFY_EXIT(r, 2);
        QVERIFY2(r.err.contains("未指定串口：请用 --port 指定，或在"), qPrintable(r.err));
    }

    void helpOfEachSubcommandNamesItsOptions_data() {
        QTest::addColumn<QString>("subcommand");
        QTest::addColumn<QStringList>("options");
        // The empty name stands for the tool's own help, which has to list subcommands and the
        // section on exit statuses.
        QTest::newRow("tool") << "" << QStringList{"info", "download", "clock", "live", "--port", "退出码"};
        QTest::newRow("info") << "info" << QStringList{"--port", "--baud", "--station", "--dir", "--json"};
        QTest::newRow("clock") << "clock" << QStringList{"--sync", "--max-offset"};
        QTest::newRow("live") << "live" << QStringList{"--count", "--interval"};
        QTest::newRow("download") << "download"
                                  << QStringList{"--raw", "--xlsx", "--analyse", "--fail-on-alarm"};
        QTest::newRow("analyse") << "analyse"
                                 << QStringList{"--from", "--to", "--fail-on-alarm", "--mkt-dh-r"};
        QTest::newRow("profile") << "profile" << QStringList{"--channel",     "--low",        "--high",
                                                             "--delay",       "--cumulative", "--offset",
                                                             "--certificate", "--calibrated", "--due",
                                                             "--valid-from"};
    }

    void helpOfEachSubcommandNamesItsOptions() {
        QFETCH(QString, subcommand);
        QFETCH(QStringList, options);
        const CtlRun r =
            runCtl(subcommand.isEmpty() ? QStringList{"--help"} : QStringList{subcommand, "--help"});
        VERIFY_EXIT(r, 0);
        for (const QString& option : options)
            QVERIFY2(r.out.contains(option), qPrintable(option + u'\n' + r.out));
    }

    // The usage line reads in one language: Qt's "[选项]" and the subcommand's syntax alike.
    void theUsageLineIsInOneLanguage() {
        const CtlRun chinese = runCtl({"--help"});
        VERIFY_EXIT(chinese, 0);
        // The first line of the help is the usage line; the rest of the text is not part of this
        // check.
        const QString chineseUsage = chinese.out.section(u'\n', 0, 0);
        QVERIFY2(chineseUsage.contains(QStringLiteral("[选项] <子命令> [选项]")), qPrintable(chineseUsage));
        QVERIFY2(!chineseUsage.contains(QStringLiteral("options")), qPrintable(chineseUsage));
        const CtlRun english = runCtl({"--lang", "en", "--help"});
        VERIFY_EXIT(english, 0);
        const QString englishUsage = english.out.section(u'\n', 0, 0);
        QVERIFY2(englishUsage.contains(QStringLiteral("[options] <subcommand> [options]")),
                 qPrintable(englishUsage));
        QVERIFY2(!englishUsage.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))),
                 qPrintable(englishUsage));
    }

    void versionNamesTheTool() {
        const CtlRun r = runCtl({"--version"});
        VERIFY_EXIT(r, 0);
        // Just the leading number of the version is fixed, so a new minor version does not need a
        // change here.
        QVERIFY2(r.out.startsWith("kt3650ctl 1."), qPrintable(r.out));
    }

    void downloadWritesTheRawTextAndTheWorkbook() {
        START_SITE(site, {"--records", "25"});
        const CtlRun r =
            site.run({"download", "--json", "--raw", site.path("raw.txt"), "--xlsx", site.path("out.xlsx")});
        VERIFY_EXIT(r, 0);
        const QJsonObject o = r.json();
        QCOMPARE(o.value("records").toInt(), 25);
        QCOMPARE(o.value("decoded").toInt(), 25);
        QCOMPARE(o.value("blocks").toInt(), 2); // 300 bytes of records in blocks of 200
        // 300 bytes of records take two blocks of 200, and the raw output keeps both blocks whole:
        // 400 bytes, of which the last 100 lie beyond the records.
        QCOMPARE(o.value("bytes").toInt(), 400);
        QCOMPARE(o.value("problems").toArray(), QJsonArray());
        QCOMPARE(r.err, QString());

        // The raw text is the record memory from address 0, each record as the simulator holds it.
        QFile raw(site.path("raw.txt"));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(raw.readAll());
        const QStringList dump = site.sim.dump();
        QCOMPARE(dump.size(), 25);
        // Each byte takes three characters, two hex digits and a separator, so 400 bytes make
        // 1200. The first 900 are compared with the dump; what follows the records is not.
        QCOMPARE(text.size(), 3 * 400);
        QCOMPARE(text.left(3 * 300), rawTextOf(dump));
        // Function 04, start address, number of registers. The second address is 0x00C8 = 200
        // while each request asks for 0x0064 = 100 registers, so here the address counts bytes and
        // the quantity counts two-byte registers.
        QCOMPARE(site.framesOf("04"), (QStringList{"02 04 00 00 00 64 F1 D2", "02 04 00 C8 00 64 70 2C"}));

        // Every record decoded to its own time and values.
        const DecodingResult decoded =
            decodeRecords(text, 2, {[] { return std::optional<double>(25); }, {}, {}, {}});
        QCOMPARE(decoded.rows.size(), 25);
        for (int k = 0; k < 25; ++k) {
            const QByteArray record = QByteArray::fromHex(dump.at(k).toLatin1());
            // The BCD bytes are put in as their two hex digits without conversion, which is
            // already the decimal text: 0x07 gives 07 and keeps its leading zero.
            const QString time = QStringLiteral("20%1年%2月%3日%4时%5分%6秒")
                                     .arg(FormatHex(record[2]), FormatHex(record[3]), FormatHex(record[4]),
                                          FormatHex(record[5]), FormatHex(record[6]), FormatHex(record[7]));
            // recordTimes is counted from 1 here, so record k of the dump is entry k + 1.
            QCOMPARE(decoded.recordTimes.at(k + 1), time);
        }
        QVERIFY(QFileInfo(site.path("out.xlsx")).size() > 0);
        QCOMPARE(o.value("xlsx").toString(), site.path("out.xlsx"));
        // No archive took part, so no offset is known and the times are given without one.
        QCOMPARE(o.value("first").toString(), recordTime(dump.first()).toString(Qt::ISODate));
        QCOMPARE(o.value("last").toString(), recordTime(dump.last()).toString(Qt::ISODate));
    }

    void downloadShowsProgressOnATerminal() {
        START_SITE(site, {"--records", "25"});
        const CtlRun r = runCtlOnTerminal({"download", "--dir", site.dir.path()});
        VERIFY_EXIT(r, 0);
        // The progress text appears because the tool sees a terminal; in the runs through pipes
        // standard error stays empty. Both blocks must be reported, so the display is shown to
        // advance.
        QVERIFY2(r.out.contains("1/2 块") && r.out.contains("2/2 块"), qPrintable(r.out));
        QVERIFY2(r.out.contains("检查：通过"), qPrintable(r.out));
    }

    void downloadIntoAnArchiveTwice() {
        START_SITE(site, {"--records", "40"});
        const QString archive = site.path("archive.sqlite");
        // The first import gives the recorder this computer's offset.
        const CtlRun first =
            site.run({"download", "--json", "--archive", archive, "--csv", site.path("first.csv")}, 60000,
                     inChinaTime());
        VERIFY_EXIT(first, 0);
        QCOMPARE(first.json().value("recorder").toString(), QStringLiteral("COM1-2号站"));
        QCOMPARE(first.json().value("added").toInt(), 40);
        QCOMPARE(first.json().value("present").toInt(), 0);

        // This run is not given the +08:00 zone. The 40 records are still recognised, so their
        // instants rest on the offset kept in the archive and not on the zone of the computer that
        // reads them.
        const CtlRun second = site.run({"download", "--json", "--archive", archive});
        VERIFY_EXIT(second, 0);
        QCOMPARE(second.json().value("added").toInt(), 0);
        QCOMPARE(second.json().value("present").toInt(), 40);
        QCOMPARE(second.json().value("unreadable").toInt(), 0);

        // The CSV of the download, record by record against the simulator's memory.
        const QStringList dump = site.sim.dump();
        QCOMPARE(dump.size(), 40);
        const QStringList rows = csvRows(site.path("first.csv"));
        // The extra row is the heading. A fixed row count also shows that no record was written
        // twice.
        QCOMPARE(rows.size(), 1 + 40);
        QCOMPARE(rows.first(), QStringLiteral("序号,时间,环境温度 (℃),环境湿度 (%RH)"));
        for (int k = 0; k < 40; ++k)
            QCOMPARE(rows.at(k + 1), QString::number(k + 1) + u',' + csvOfRecord(dump.at(k), kChinaOffset));

        // The archive gives the same records back.
        const CtlRun exported = site.run({"export", "--archive", archive, "--recorder", "COM1-2号站", "--csv",
                                          site.path("export.csv"), "--json"});
        VERIFY_EXIT(exported, 0);
        QCOMPARE(exported.json().value("records").toInt(), 40);
        const QStringList archived = csvRows(site.path("export.csv"));
        QCOMPARE(archived.size(), 1 + 40);
        // An exported row has an empty number field, hence the comma at the front; the time and
        // readings after it must equal those of the downloaded CSV.
        for (int k = 0; k < 40; ++k)
            QCOMPARE(archived.at(k + 1), u',' + csvOfRecord(dump.at(k), kChinaOffset));
    }

    // archive.set names a PostgreSQL server; the timer's user logs in with a password file of its own, as
    // libpq reads it (PGPASSFILE, else ~/.pgpass), never with one on the command line.
    void downloadIntoThePostgresArchiveOfArchiveSet() {
        START_POSTGRES(server);
        START_SITE(site, {"--records", "30"});
        QVERIFY(site.write("archive.set", postgresArchiveSet(server)));
        // The password file's fields are host, port, database, user and password; the asterisks
        // match any server the test happens to start.
        QVERIFY(site.write(
            "pgpass",
            QStringLiteral("*:*:*:%1:%2\n").arg(PostgresServer::kUser, PostgresServer::kPassword).toUtf8()));
        // libpq ignores a password file that the group or others can read, so access is cut to the
        // owner; otherwise the login would fail.
        QVERIFY(QFile::setPermissions(site.path("pgpass"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The environment passed on holds the path of the file and not the password, in line with
        // how a timer's job would be set up.
        environment.insert("PGPASSFILE", site.path("pgpass"));

        const CtlRun first =
            site.run({"download", "--archive-set", "--json"}, 60000, inChinaTime(environment));
        VERIFY_EXIT(first, 0);
        QVERIFY2(first.json().value("archive").toString().startsWith("postgresql://kt@"),
                 qPrintable(first.out));
        QCOMPARE(first.json().value("added").toInt(), 30);
        // The environment here has the password file but not the +08:00 zone, so the records have
        // to be recognised by the offset the first download stored.
        const CtlRun second = site.run({"download", "--archive-set", "--json"}, 60000, environment);
        VERIFY_EXIT(second, 0);
        QCOMPARE(second.json().value("added").toInt(), 0);
        QCOMPARE(second.json().value("present").toInt(), 30);

        const CtlRun exported =
            site.run({"export", "--archive-set", "--recorder", "COM1-2号站", "--csv", site.path("pg.csv")},
                     60000, environment);
        VERIFY_EXIT(exported, 0);
        const QStringList dump = site.sim.dump();
        const QStringList rows = csvRows(site.path("pg.csv"));
        QCOMPARE(rows.size(), 1 + 30);
        for (int k = 0; k < 30; ++k)
            QCOMPARE(rows.at(k + 1), u',' + csvOfRecord(dump.at(k), kChinaOffset));

        // Without the password file the server refuses, and the download is not made.
        const CtlRun refused = site.run({"download", "--archive-set"});
        // This run gets the plain environment without PGPASSFILE. The last line of standard error
        // is the one compared, since other messages may come before it.
        VERIFY_EXIT(refused, 1);
        QVERIFY2(
            refused.err.split(u'\n', Qt::SkipEmptyParts).constLast().startsWith("kt3650ctl: 无法打开档案："),
            qPrintable(refused.err));
    }

    // Operator texts holding "%1" and "%2" (the recorder's name, the place, the certificate) are shown as
    // they were given, and the figures beside them stay where they belong.
    void operatorTextWithPlaceMarkersStaysAsItIs() {
        START_SITE(site, {"--records", "20", "--time", "2025-03-02 00:19:00"});
        // A name with place markers is the hard case for QString::arg: text put in by one call can
        // be searched again by the next, and the figures would land inside the name.
        const QStringList common{"--archive", site.path("archive.sqlite"), "--recorder", "库%1%2"};
        VERIFY_EXIT(site.run(QStringList{"download"} + common, 60000, inChinaTime()), 0);
        const QStringList dump = site.sim.dump();
        QCOMPARE(dump.size(), 20);
        VERIFY_EXIT(site.run(QStringList{"profile", "--channel", "1", "--place", "%1%2层", "--low", "10",
                                         "--high", "90", "--certificate", "C%1"} +
                             common),
                    0);
        // profile with a channel but no value to set lists what is stored. The line must show the
        // place and the certificate unchanged, with the limits and the delay in their own places.
        const CtlRun listed = site.run(QStringList{"profile", "--channel", "1"} + common);
        VERIFY_EXIT(listed, 0);
        QVERIFY2(listed.out.contains(" 设：对全部记录，%1%2层，下限 10，上限 90，延时 0 分钟，单次报警") &&
                     listed.out.contains("，证书 C%1，"),
                 qPrintable(listed.out));
        const CtlRun analysed = site.run(QStringList{"analyse"} + common, 60000, inChinaTime());
        VERIFY_EXIT(analysed, 0);
        const ExpectedChannel t = expectedChannel(dump, 0, 10, 90, 0, kChinaOffset);
        // The expected text is joined with + and not built with arg(), so the %1 and %2 in it stay
        // as they are written.
        const QString expected = QStringLiteral("通道 1 环境温度（%1%2层）：20 条，最低 ") +
                                 QString::number(t.min, 'f', 2) + " ℃（";
        QVERIFY2(analysed.out.contains(expected), qPrintable(analysed.out + "\nexpected: " + expected));
        QVERIFY2(analysed.out.contains("，最高 " + QString::number(t.max, 'f', 2) + " ℃（"),
                 qPrintable(analysed.out));
    }

    // One rule for a recorder's name, whichever command is given it: a line break in it is a space. In the
    // audit listing a line break in a reason is shown escaped, so that it cannot start a line that looks
    // like another entry.
    void lineBreaksInNamesAndReasons() {
        START_SITE(site, {"--records", "5"});
        const QString archive = site.path("archive.sqlite");
        // The break in the name is expected to become a blank before the name is stored. The
        // export below uses the same spelling and must find the recorder under it.
        VERIFY_EXIT(site.run({"download", "--archive", archive, "--recorder", "冷库\n二号"}), 0);
        const CtlRun exported =
            site.run({"export", "--archive", archive, "--recorder", "冷库\n二号", "--csv", "-", "--json"});
        VERIFY_EXIT(exported, 0);
        VERIFY_EXIT(
            site.run({"profile", "--archive", archive, "--recorder", "冷库\n二号", "--channel", "1", "--high",
                      "30", "--reason", "改\n9  2027-01-01T00:00:00.000+08:00  admin  写时钟"}),
            0);
        const CtlRun listed = site.run({"audit", "--archive", archive});
        VERIFY_EXIT(listed, 0);
        const QStringList lines = listed.lines();
        // The reason is written so that its second half looks like an entry of its own, number and
        // all. That makes this check the decisive one: the backslash and n must be in the same
        // line as the recorder's name.
        QVERIFY2(lines.last().contains("记录仪“冷库 二号”") &&
                     lines.last().contains("原因：改\\n9  2027-01-01T00:00:00.000+08:00  admin  写时钟"),
                 qPrintable(listed.out));
        // Each line has to start with an entry's number and two blanks, so a stray break elsewhere
        // in a value would show as a line that does not.
        for (const QString& line : lines)
            QVERIFY2(line.contains(QRegularExpression("^\\d+  ")), qPrintable(listed.out));
    }

    // Limits, offsets and gains far out of any reading's range are refused with the bound, and nothing is
    // kept: the figures judged by them would be infinite.
    void profileRefusesValuesOutOfBounds() {
        START_SITE(site, {"--records", "5"});
        const QStringList common{
            "--archive", site.path("archive.sqlite"), "--recorder", "冷库一号", "--channel", "1"};
        VERIFY_EXIT(
            site.run({"download", "--archive", site.path("archive.sqlite"), "--recorder", "冷库一号"}), 0);
        // Besides the huge values there are two just past the bounds, 100.5 and -10000.01, so a
        // bound that was set too wide would be noticed.
        const QList<std::pair<QStringList, QString>> cases{
            {{"--gain", "1e308"}, "校准增益应不大于 100"},
            {{"--gain", "100.5"}, "校准增益应不大于 100"},
            {{"--offset", "1e308"}, "限值和校准偏移量应在 −10000 到 10000 之间"},
            {{"--high", "1e308"}, "限值和校准偏移量应在 −10000 到 10000 之间"},
            {{"--low", "-10000.01"}, "限值和校准偏移量应在 −10000 到 10000 之间"},
        };
        for (const auto& [given, reason] : cases) {
            const CtlRun r = site.run(QStringList{"profile"} + common + given);
            // describe(r) and the options go into the failure text, because the cases share this
            // one check and would otherwise look alike in the log.
            QVERIFY2(r.finished && r.exitCode == 1 && r.err.contains(reason),
                     qPrintable(given.join(u' ') + u'\n' + describe(r)));
        }
        const CtlRun kept = site.run(QStringList{"profile", "--json"} + common);
        VERIFY_EXIT(kept, 0);
        // An empty list shows that the refused values were turned away before anything was stored,
        // not stored and then reported.
        QCOMPARE(kept.json().value("profiles").toArray().size(), 0);
        // The bounds themselves are allowed: a gain of exactly 100 and a limit of exactly -10000
        // must be accepted.
        VERIFY_EXIT(site.run(QStringList{"profile", "--gain", "100", "--low", "-10000"} + common), 0);
    }

    // A profile set by the tool on a recorder the archive knows, a download judged against it (an alarm:
    // exit 6), and analyse --json over the archive compared field by field with the figures worked out from
    // the simulator's memory. The recorder is first archived at +08:00: the readings' times carry it.
    void analyseAfterADownloadAgainstTheProfiles() {
        // The fixed time puts the 40 records, a minute apart, at 23:40 to 00:19, so that they
        // cross midnight; the daily figures further down depend on it.
        START_SITE(site, {"--records", "40", "--time", "2025-03-02 00:19:00"});
        const QString archive = site.path("archive.sqlite");
        const QStringList common{"--archive", archive, "--recorder", "冷库一号"};
        // The recorder has to be in the archive before a profile can be set for it, and this first
        // import also fixes its offset.
        VERIFY_EXIT(site.run(QStringList{"download"} + common, 60000, inChinaTime()), 0);
        const CtlRun set = site.run(QStringList{"profile", "--channel", "1", "--place", "冷库 2 号 上层",
                                                "--low", "24.5", "--high", "25.8", "--delay", "2"} +
                                        common,
                                    60000, inChinaTime());
        VERIFY_EXIT(set, 0);
        const CtlRun listed = site.run(QStringList{"profile", "--channel", "1", "--json"} + common);
        VERIFY_EXIT(listed, 0);
        QCOMPARE(listed.json().value("profiles").toArray().size(), 1);
        QCOMPARE(listed.json().value("profiles").toArray().at(0)["place"].toString(),
                 QStringLiteral("冷库 2 号 上层"));

        // The records are all in the archive already, so this download adds none. The analysis
        // must still cover the 40 records read.
        const CtlRun download = site.run(
            QStringList{"download", "--analyse", "--fail-on-alarm", "--json"} + common, 60000, inChinaTime());
        const QStringList dump = site.sim.dump();
        QCOMPARE(dump.size(), 40);
        const ExpectedChannel t = expectedChannel(dump, 0, 24.5, 25.8, 2, kChinaOffset);
        QVERIFY(t.alarm); // the simulator's readings leave 24.5 to 25.8 °C for two minutes and more
        // Status 6 is the alarm seen through --fail-on-alarm; the JSON is still printed in full
        // and is examined below.
        VERIFY_EXIT(download, 6);
        QVERIFY2(download.err.contains("通道 1 报警"), qPrintable(download.err));
        QCOMPARE(download.json().value("analysis").toObject().value("records").toInt(), 40);
        QCOMPARE(download.json().value("analysis").toObject().value("from").toString(),
                 recordTime(dump.first()).toString(Qt::ISODate) + kChinaOffset);

        // Run in the test machine's own zone: the +08:00 expected in the times has to come from
        // the archive.
        const CtlRun r = site.run(QStringList{"analyse", "--json"} + common);
        VERIFY_EXIT(r, 0); // without --fail-on-alarm an alarm is a finding, not a failure
        const QJsonObject o = r.json();
        QCOMPARE(o["recorder"].toString(), QStringLiteral("冷库一号"));
        QCOMPARE(o["from"].toString(), recordTime(dump.first()).toString(Qt::ISODate) + kChinaOffset);
        QCOMPARE(o["to"].toString(), recordTime(dump.last()).toString(Qt::ISODate) + kChinaOffset);
        QCOMPARE(o["interval_s"].toInt(), 60);
        QCOMPARE(o["records"].toInt(), 40);
        const QJsonArray channels = o["channels"].toArray();
        QCOMPARE(channels.size(), 2);
        const QJsonObject c1 = channels.at(0).toObject();
        QCOMPARE(c1["channel"].toInt(), 1);
        QCOMPARE(c1["quantity"].toString(), QStringLiteral("环境温度"));
        QCOMPARE(c1["unit"].toString(), QStringLiteral("℃"));
        QCOMPARE(c1["count"].toInt(), t.count);
        QCOMPARE(c1["min"].toDouble(), t.min);
        QCOMPARE(c1["min_time"].toString(), t.minTime);
        QCOMPARE(c1["max"].toDouble(), t.max);
        QCOMPARE(c1["max_time"].toString(), t.maxTime);
        QVERIFY(qAbs(c1["mean"].toDouble() - t.sum / t.count) < 1e-9);
        // The mean kinetic temperature is 10000 / -ln(mean of the exp terms) in kelvin, less
        // 273.15. With equal readings it gives that reading back; with varying ones it lies above
        // the plain mean, because warm readings weigh more.
        QVERIFY(qAbs(c1["mkt"].toDouble() - (10000.0 / -std::log(t.expSum / t.count) - 273.15)) < 1e-9);
        QCOMPARE(c1["low"].toDouble(), 24.5);
        QCOMPARE(c1["high"].toDouble(), 25.8);
        QCOMPARE(c1["place"].toString(), QStringLiteral("冷库 2 号 上层"));
        QCOMPARE(c1["time_above_s"].toInt(), t.above * 60);
        QCOMPARE(c1["time_below_s"].toInt(), t.below * 60);
        // The readings neither above nor below, divided by the count. Readings on a limit are in
        // range and so belong to the share.
        QVERIFY(qAbs(c1["share_in_range"].toDouble() - double(t.count - t.above - t.below) / t.count) <
                1e-12);
        QCOMPARE(c1["alarm"].toBool(), true);
        const QJsonArray excursions = c1["excursions"].toArray();
        // The count is compared before the loop, so that a missing or extra excursion is reported
        // as such and t.excursions is not read past its end.
        QCOMPARE(excursions.size(), t.excursions.size());
        for (int i = 0; i < excursions.size(); ++i)
            QCOMPARE(excursions.at(i).toObject(), t.excursions.at(i));
        // The humidity channel has no profile: no limits, no MKT, every reading in range.
        const QJsonObject c2 = channels.at(1).toObject();
        // Limits of ±1e9 leave each reading in range, so the helper yields the minimum and maximum
        // without excursions.
        const ExpectedChannel h = expectedChannel(dump, 1, -1e9, 1e9, 0, kChinaOffset);
        QCOMPARE(c2["quantity"].toString(), QStringLiteral("环境湿度"));
        // The keys must be present with null. A missing key would give an undefined value, for
        // which isNull() is false.
        QVERIFY(c2["mkt"].isNull() && c2["low"].isNull() && c2["high"].isNull());
        QCOMPARE(c2["min"].toDouble(), h.min);
        QCOMPARE(c2["max"].toDouble(), h.max);
        QCOMPARE(c2["share_in_range"].toDouble(), 1.0);
        QCOMPARE(c2["alarm"].toBool(), false);
        // Two days: 23:40 to 23:59 on 03-01 (20 readings) and 00:00 to 00:19 on 03-02.
        const QJsonArray days = o["days"].toArray();
        // The days are those of the recorder's clock. In UTC the readings run from 15:40 to 16:19
        // on 1 March, so splitting by UTC would give one day instead of two.
        QCOMPARE(days.size(), 2);
        QCOMPARE(days.at(0)["date"].toString(), QStringLiteral("2025-03-01"));
        QCOMPARE(days.at(0)["channels"].toArray().at(0)["count"].toInt(), 20);
        QCOMPARE(days.at(1)["channels"].toArray().at(0)["count"].toInt(), 20);
        // Dew point of the means' range: each reading's from Magnus, min and max over them.
        double dewMin = 1e9, dewMax = -1e9;
        // The dew point is worked out reading by reading before taking the range, since the lowest
        // temperature and lowest humidity need not come together. For 25 ℃ and 60 %RH, hh is about
        // 1.132 and the dew point about 16.7 ℃.
        for (const QString& hex : dump) {
            const double tc = readingOf(hex, 0);
            const double rh = readingOf(hex, 1);
            const double hh = std::log(rh / 100) + 17.62 * tc / (243.12 + tc);
            const double dew = 243.12 * hh / (17.62 - hh);
            dewMin = std::min(dewMin, dew);
            dewMax = std::max(dewMax, dew);
        }
        const QJsonObject dew = o["derived"].toObject()["dew_point"].toObject();
        QVERIFY2(qAbs(dew["min"].toDouble() - dewMin) < 1e-9, qPrintable(r.out));
        QVERIFY(qAbs(dew["max"].toDouble() - dewMax) < 1e-9);

        // The text form names the excursions; a range after them has none.
        const CtlRun text = site.run(QStringList{"analyse"} + common);
        VERIFY_EXIT(text, 0);
        // Either side will do here; which limit is passed depends on the simulator's readings, and
        // the JSON comparison above has already checked the details.
        QVERIFY2(text.out.contains("超上限") || text.out.contains("超下限"), qPrintable(text.out));
    }

    void exportOfARange() {
        START_SITE(site, {"--records", "30", "--time", "2025-03-02 08:29:00"});
        const QString archive = site.path("archive.sqlite");
        VERIFY_EXIT(
            site.run({"download", "--archive", archive, "--recorder", "冷库一号"}, 60000, inChinaTime()), 0);
        const QStringList dump = site.sim.dump();
        // The records are a minute apart up to the recorder's time: the range holds ten of them.
        const QString from = recordTime(dump.at(10)).toString("yyyy-MM-dd HH:mm:ss");
        const QString to = recordTime(dump.at(19)).toString("yyyy-MM-dd HH:mm:ss");
        // Both ends belong to the range: records 10 to 19 are ten records. The run is not given
        // the recorder's zone, so --from and --to have to be read as times on the recorder's
        // clock.
        const CtlRun r = site.run({"export", "--archive", archive, "--recorder", "冷库一号", "--from", from,
                                   "--to", to, "--csv", site.path("range.csv")});
        VERIFY_EXIT(r, 0);
        QVERIFY2(r.lines().contains(QStringLiteral("记录：10 条，%1 至 %2")
                                        .arg(recordTime(dump.at(10)).toString(Qt::ISODate),
                                             recordTime(dump.at(19)).toString(Qt::ISODate))),
                 qPrintable(r.out));
        const QStringList rows = csvRows(site.path("range.csv"));
        QCOMPARE(rows.size(), 1 + 10);
        // The first row must be record 10 itself, which shows that the right ten were taken and
        // not just ten.
        QCOMPARE(rows.at(1), u',' + csvOfRecord(dump.at(10), kChinaOffset));

        const CtlRun unknown = site.run({"export", "--archive", archive, "--recorder", "冷库二号", "--csv",
                                         site.path("none.csv"), "--json"});
        VERIFY_EXIT(unknown, 1);
        QVERIFY2(unknown.err.contains(QStringLiteral("没有记录仪“冷库二号”；其中的记录仪：冷库一号")),
                 qPrintable(unknown.err));
        // An unknown name must be noticed before the CSV is opened; an empty file left behind
        // could be taken for a result.
        QVERIFY(!QFileInfo::exists(site.path("none.csv")));
    }

    // The audit trail of the archive: an entry per download under the system user, the chain check whole,
    // then after an UPDATE and after a DELETE in the middle behind the program's back: 7, naming the entry.
    void auditListsTheDownloadsAndItsCheckFindsAChangeOrAGap() {
        START_SITE(site, {"--records", "20"});
        const QString archive = site.path("archive.sqlite");
        // Three downloads of the same 20 records: the first stores them, the other two find them
        // present. Each leaves an entry even when it adds nothing.
        for (int i = 0; i < 3; ++i) {
            const CtlRun download = site.run({"download", "--archive", archive, "--recorder", "冷库一号"});
            VERIFY_EXIT(download, 0);
        }
        const CtlRun listed = site.run({"audit", "--archive", archive, "--recorder", "冷库一号", "--json"});
        VERIFY_EXIT(listed, 0);
        const QStringList lines = listed.out.trimmed().split(u'\n');
        QCOMPARE(lines.size(), 3);
        const QJsonObject first = QJsonDocument::fromJson(lines.first().toUtf8()).object();
        QCOMPARE(first.value("kind").toString(), QStringLiteral("records.store"));
        QVERIFY(!first.value("user").toString().isEmpty()); // the system user
        QCOMPARE(first.value("new").toString().left(6), QStringLiteral("新存20条，"));
        QCOMPARE(QJsonDocument::fromJson(lines.last().toUtf8()).object().value("old").toString(),
                 QStringLiteral("已有20条"));
        const CtlRun whole = site.run({"audit", "--archive", archive, "--verify"});
        VERIFY_EXIT(whole, 0);

        // Opens the archive over a connection of its own, outside the program. A QVERIFY that
        // fails in here returns from the lambda and not from the test, though QTest still records
        // the failure.
        const auto tamper = [&](const QString& statement) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tamper"));
            db.setDatabaseName(archive);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // The archive's triggers stand in the way of changes to the audit table, so they go
            // first. IF EXISTS is needed because the second call finds them already dropped.
            QVERIFY(q.exec(QStringLiteral("DROP TRIGGER IF EXISTS audit_no_update")));
            QVERIFY(q.exec(QStringLiteral("DROP TRIGGER IF EXISTS audit_no_delete")));
            QVERIFY(q.exec(statement));
            // The query is finished before closing so that no open statement keeps the SQLite file
            // in use while the tool runs next.
            q.finish();
            db.close();
        };
        tamper(QStringLiteral("UPDATE audit SET new_value = '新存0条' WHERE seq = 3"));
        // Called outside the lambda because Qt wants no QSqlDatabase or QSqlQuery of a connection
        // to be alive when it is removed. Removing it also frees the name for the second call.
        QSqlDatabase::removeDatabase(QStringLiteral("tamper"));
        CtlRun check = site.run({"audit", "--archive", archive, "--verify"});
        VERIFY_EXIT(check, 7);
        // The changed text no longer fits the check value of entry 3, so the break is reported at
        // the entry itself.
        QVERIFY2(check.out.contains(QStringLiteral("审计记录在第3条断开")), qPrintable(check.out));
        tamper(QStringLiteral("DELETE FROM audit WHERE seq = 3"));
        QSqlDatabase::removeDatabase(QStringLiteral("tamper"));
        check = site.run({"audit", "--archive", archive, "--verify", "--json"});
        VERIFY_EXIT(check, 7);
        // A deleted entry cannot be examined, so the break shows at the next one: broken is 4, and
        // the reason names number 3 as the one that is gone.
        QCOMPARE(check.json().value("broken").toInt(), 4);
        QVERIFY2(check.json().value("reason").toString().contains(QStringLiteral("第3条已不在档案中")),
                 qPrintable(check.out));
    }

    void downloadIntoAnArchiveThatCannotBeOpened() {
        START_SITE(site, {"--records", "3"});
        const QString archive = site.path("no-such-folder/archive.sqlite");
        const CtlRun r = site.run({"download", "--archive", archive});
        VERIFY_EXIT(r, 1);
        const QString reason = r.err.split(u'\n', Qt::SkipEmptyParts).constLast();
        QVERIFY2(reason.startsWith("kt3650ctl: 无法打开档案：") && reason.contains(archive),
                 qPrintable(r.err));
        // Function 04 reads the record memory. None may be sent: the archive is opened before the
        // transfer, so a long download is not wasted on an archive that cannot take it.
        QCOMPARE(site.framesOf("04"), QStringList()); // nothing read that could not be kept
    }

    void archiveOfADevicePathNeedsARecorderName() {
        START_SITE(site, {"--records", "3"});
        const CtlRun r =
            site.run({"download", "--port", site.sim.linkPath(), "--archive", site.path("a.sqlite")});
        // The default name is made from a COM number and the station. A device path has no such
        // number, so the missing name is a usage error (2) and not a failed run (1).
        VERIFY_EXIT(r, 2);
        QVERIFY2(r.err.contains("请用 --recorder 指定存入档案的记录仪名称"), qPrintable(r.err));
    }

    void downloadWithRecordsMissingFailsItsCheck() {
        START_SITE(site, {"--records", "25"});
        // Register 38 holds the record count. 30 records would need 360 bytes, still two blocks,
        // so the transfer itself goes well and it is the check afterwards that fails.
        QVERIFY(site.sim.command("reg 38 30")); // the count says 30, the memory holds 25
        const CtlRun r =
            site.run({"download", "--raw", site.path("raw.txt"), "--xlsx", site.path("out.xlsx")});
        VERIFY_EXIT(r, 5);
        QCOMPARE(r.err.trimmed(), QString("kt3650ctl: 下载未通过检查：解码 25 条，“条数”为 30 条"));
        QVERIFY2(r.lines().value(2).startsWith("检查：未通过，25 条，"), qPrintable(r.out));
        QVERIFY(QFileInfo::exists(site.path("raw.txt"))); // what came is kept for a look
        // The raw text is kept, but a workbook made from an incomplete download could pass for a
        // full one, so it is not written.
        QVERIFY(!QFileInfo::exists(site.path("out.xlsx")));
    }

    void downloadToAFileThatCannotBeWritten_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("reason");
        QTest::newRow("raw") << "--raw"
                             << "kt3650ctl: 无法写入原始数据文件 %1：";
        QTest::newRow("xlsx") << "--xlsx"
                              << "kt3650ctl: 无法写入EXCEL数据表 %1：";
    }

    void downloadToAFileThatCannotBeWritten() {
        QFETCH(QString, option);
        QFETCH(QString, reason);
        START_SITE(site, {"--records", "3"});
        const QString path = site.path("no-such-folder/out");
        const CtlRun r = site.run({"download", option, path});
        VERIFY_EXIT(r, 1);
        // The reason is the last line; a warning of the export's logging category may come before it.
        QVERIFY2(r.err.split(u'\n', Qt::SkipEmptyParts).constLast().startsWith(reason.arg(path)),
                 qPrintable(r.err));
        // The tool may not create the missing folder on its own, which would turn a mistyped path
        // into a new directory.
        QVERIFY(!QFileInfo::exists(site.path("no-such-folder")));
    }

    void downloadOfAnEmptyRecorder() {
        START_SITE(site, {"--records", "0"});
        const CtlRun r = site.run({"download"});
        VERIFY_EXIT(r, 0);
        QVERIFY2(r.lines().contains("检查：通过，0 条"), qPrintable(r.out));
        // A count of 0 means there is nothing to fetch, so no block is requested and the check
        // passes with 0 records.
        QCOMPARE(site.framesOf("04"), QStringList());
    }

    void downloadStoppedBySigterm() {
        // 400 records of 12 bytes are 4800 bytes or 24 blocks of 200, long enough for the signal
        // to arrive in the middle.
        START_SITE(site, {"--records", "400"});
        QProcess process;
        process.start(ctlExecutable(), {"download", "--raw", site.path("raw.txt"), "--dir", site.dir.path()});
        QVERIFY(process.waitForStarted());
        QVERIFY(site.sim.waitForFrames(5, 20000)); // the counters, the interval and two blocks
        ::kill(pid_t(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // The signal and the transfer run side by side, so the number of blocks read can differ a
        // little: from 2, already requested when the signal is sent, up to 4.
        QVERIFY2(QRegularExpression("^kt3650ctl: 已中止：读取了 24 块中的 [2-4] 块\n$").match(err).hasMatch(),
                 qPrintable(err));
        QVERIFY(site.framesOf("04").size() <= 4); // the block under way is finished, no further one
        // Unlike a download that ends but fails its check, one that was stopped leaves no raw
        // file.
        QVERIFY(!QFileInfo::exists(site.path("raw.txt")));
    }

    void downloadOfALostPort() {
        START_SITE(site, {"--records", "400"}); // 4,800 bytes: 24 blocks, 26 s by the all-pages reading
        QProcess process;
        process.start(ctlExecutable(), {"download", "--dir", site.dir.path()});
        QVERIFY(process.waitForStarted());
        // Four frames are awaited so that the line is lost during the transfer and not while the
        // port is being opened, which is a different message.
        QVERIFY(site.sim.waitForFrames(4, 20000));
        site.sim.kill();
        QVERIFY(process.waitForFinished(20000));
        // Status 3 is the port's, as when it cannot be opened. A recorder that is silent on a
        // working line gives 4, so a script can tell a pulled cable from a recorder that is off.
        QCOMPARE(process.exitCode(), 3);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("kt3650ctl: 串口 COM1 (%1) 已断开").arg(site.sim.linkPath())),
                 qPrintable(err));
    }
};

// The guiless main sets up a QCoreApplication, enough for processes, timers and SQL, and needs no
// display. The moc file is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestKt3650ctl)
#include "tst_kt3650ctl.moc"
