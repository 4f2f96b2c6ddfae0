// The request bytes kt3650ctl sends to the recorder for each subcommand that talks to it, byte for byte, for
// stations 1, 2 and 247, as the simulator on a pty takes them.
#include "tests/cli/ctlprocess.h"
#include "tests/support/simulatorprocess.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

using namespace kt;

// One simulator serves all the tests, standing in for the recorders on the line. Each test runs
// kt3650ctl against its pty through run() and then compares the frames the simulator took.
class TestCtlFrames : public QObject {
    Q_OBJECT

    SimulatorProcess m_sim;
    QTemporaryDir m_dir;

    // Clears the frames of earlier runs first, so that receivedFrames() afterwards holds only the
    // requests of this run. The link, speed and directory are appended here, which leaves the test
    // rows with just the subcommand and its own options.
    CtlRun run(const QStringList& arguments) {
        m_sim.clearReceivedFrames();
        return runCtl(arguments +
                      QStringList{"--port", m_sim.linkPath(), "--baud", "9600", "--dir", m_dir.path()});
    }

private slots:
    // Runs once before the other tests; if the simulator does not start, Qt Test skips them all.
    void initTestCase() {
        QVERIFY2(m_sim.start({"--station", "1,2,247", "--records", "20"}), qPrintable(m_sim.lastAnswer()));
    }

    // Stations 3 and 246 are not on the line: the simulator takes no request of theirs.
    void requestBytesOfEachSubcommand_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("frames");
        // A frame is Modbus RTU in hex: station, function, first register, register count and a
        // two-byte CRC. "01 03 00 26 00 01 65 C1" asks station 1 for one register from 0x26. The
        // CRC covers the station byte, so each station needs its own expected bytes.
        QTest::newRow("info/1") << QStringList{"info", "--station", "1"}
                                << QStringList{"01 03 00 26 00 01 65 C1", "01 03 00 27 00 02 74 00",
                                               "01 03 00 2D 00 01 14 03", "01 03 00 1C 00 04 85 CF"};
        QTest::newRow("clock/1") << QStringList{"clock", "--station", "1"}
                                 << QStringList{"01 03 00 1C 00 04 85 CF"};
        QTest::newRow("live/1") << QStringList{"live", "--count", "1", "--types", "1,2", "--station", "1"}
                                << QStringList{"01 03 00 00 00 02 C4 0B"};
        // Function 04 reads the records in blocks of 0x64 = 100 registers, here from 0 and from
        // 0xC8 = 200. What is expected depends on the --records 20 given to the simulator.
        QTest::newRow("download/1") << QStringList{"download", "--station", "1"}
                                    << QStringList{"01 03 00 26 00 01 65 C1", "01 03 00 27 00 02 74 00",
                                                   "01 03 00 2D 00 01 14 03", "01 04 00 00 00 64 F1 E1",
                                                   "01 04 00 C8 00 64 70 1F"};
        QTest::newRow("info/2") << QStringList{"info", "--station", "2"}
                                << QStringList{"02 03 00 26 00 01 65 F2", "02 03 00 27 00 02 74 33",
                                               "02 03 00 2D 00 01 14 30", "02 03 00 1C 00 04 85 FC"};
        QTest::newRow("clock/2") << QStringList{"clock", "--station", "2"}
                                 << QStringList{"02 03 00 1C 00 04 85 FC"};
        QTest::newRow("live/2") << QStringList{"live", "--count", "1", "--types", "1,2", "--station", "2"}
                                << QStringList{"02 03 00 00 00 02 C4 38"};
        QTest::newRow("download/2") << QStringList{"download", "--station", "2"}
                                    << QStringList{"02 03 00 26 00 01 65 F2", "02 03 00 27 00 02 74 33",
                                                   "02 03 00 2D 00 01 14 30", "02 04 00 00 00 64 F1 D2",
                                                   "02 04 00 C8 00 64 70 2C"};
        // 247 is F7 in hex, the highest station address Modbus allows.
        QTest::newRow("info/247") << QStringList{"info", "--station", "247"}
                                  << QStringList{"F7 03 00 26 00 01 71 57", "F7 03 00 27 00 02 60 96",
                                                 "F7 03 00 2D 00 01 00 95", "F7 03 00 1C 00 04 91 59"};
        QTest::newRow("clock/247") << QStringList{"clock", "--station", "247"}
                                   << QStringList{"F7 03 00 1C 00 04 91 59"};
        QTest::newRow("live/247") << QStringList{"live", "--count", "1", "--types", "1,2", "--station", "247"}
                                  << QStringList{"F7 03 00 00 00 02 D0 9D"};
        QTest::newRow("download/247")
            << QStringList{"download", "--station", "247"}
            << QStringList{"F7 03 00 26 00 01 71 57", "F7 03 00 27 00 02 60 96", "F7 03 00 2D 00 01 00 95",
                           "F7 04 00 00 00 64 E5 77", "F7 04 00 C8 00 64 64 89"};
        // The same frame as in live/2 although the types differ: --types does not change the
        // request. With --count 2 it is sent once for each reading.
        QTest::newRow("live/twice") << QStringList{"live",    "--count", "2",         "--interval", "0",
                                                   "--types", "4,7",     "--station", "2"}
                                    << QStringList{"02 03 00 00 00 02 C4 38", "02 03 00 00 00 02 C4 38"};
        // A scan reads 0x26 to 0x28 in one request where info uses two. Station 3 stays silent,
        // and the scan must still exit with 0.
        QTest::newRow("scan/first") << QStringList{"scan", "--from", "1", "--to", "3"}
                                    << QStringList{"01 03 00 26 00 03 E4 00", "01 03 00 2D 00 01 14 03",
                                                   "01 03 00 1C 00 04 85 CF", "02 03 00 26 00 03 E4 33",
                                                   "02 03 00 2D 00 01 14 30", "02 03 00 1C 00 04 85 FC"};
        QTest::newRow("scan/last") << QStringList{"scan", "--from", "246", "--to", "247"}
                                   << QStringList{"F7 03 00 26 00 03 F0 96", "F7 03 00 2D 00 01 00 95",
                                                  "F7 03 00 1C 00 04 91 59"};
    }

    // The whole lists are compared, so a request that is added, left out or sent in another order
    // fails the row. The exit code is checked first to show the program's own error rather than a
    // difference of frames.
    void requestBytesOfEachSubcommand() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, frames);
        const CtlRun r = run(arguments);
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(m_sim.receivedFrames(), frames);
    }

    // "clock --sync" reads the clock, writes this computer's time (century|year, weekday|month, day|hour,
    // minute|second, the last register first), switches the coil on and reads the clock back twice (the check
    // and the offset after it). The time written is the whole second the write aims at, a few seconds after
    // the start.
    void clockSyncWritesThisComputersTime() {
        // Puts the clock of station 2 far in the past, so that a time merely copied from the
        // recorder would fail the comparison with before.
        QVERIFY(m_sim.command("@2 time 2001-01-01 00:00:00"));
        const QDateTime before = QDateTime::currentDateTime();
        const CtlRun r = run({"clock", "--sync", "--station", "2"});
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
        const QStringList frames = m_sim.receivedFrames();
        // One read, four register writes, the coil and two reads: 1 + 4 + 1 + 2 = 8. The fixed
        // indexes below rely on this count.
        QCOMPARE(frames.size(), 8);
        QCOMPARE(frames.at(0), "02 03 00 1C 00 04 85 FC");
        QCOMPARE(frames.at(5), "02 05 00 08 FF 00 0D CB");
        QCOMPARE(frames.at(6), "02 03 00 1C 00 04 85 FC");
        QCOMPARE(frames.at(7), "02 03 00 1C 00 04 85 FC");
        // Registers 0x25 down to 0x22, in the order they are written. The first prefix also holds
        // the century byte 20.
        const QStringList prefixes{"02 06 00 25 20", "02 06 00 24", "02 06 00 23", "02 06 00 22"};
        QString digits;
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(frames.at(1 + i).startsWith(prefixes.at(i)), qPrintable(frames.at(1 + i)));
            // Eight bytes of two hex digits with seven spaces between them: 16 + 7 = 23
            // characters.
            QCOMPARE(frames.at(1 + i).size(), 23);
            // Characters 12 to 16 are the two data bytes. Their hex digits are read as decimal
            // ones, and the four writes together give 16 digits: Thursday 2026-01-01 08:05:09
            // gives 2026050101080509.
            digits += frames.at(1 + i).mid(12, 5).remove(u' ');
        }
        // year (after the century byte), weekday, month, day, hour, minute, second
        const QDateTime written =
            QDateTime::fromString(QStringLiteral("20") + digits.mid(2, 2) + digits.mid(6, 2) +
                                      digits.mid(8, 2) + digits.mid(10, 2) + digits.mid(12),
                                  QStringLiteral("yyyyMMddhhmmss"));
        QVERIFY2(written.isValid(), qPrintable(digits));
        // The time written is a whole second later than the start, and it must be reached by the
        // end of the run, give or take one second.
        QVERIFY2(written > before && written <= after.addSecs(1), qPrintable(written.toString(Qt::ISODate)));
        // Qt counts Monday as 1 and Sunday as 7, the recorder's frame Sunday as 1 and Saturday as
        // 7: Sunday gives 7 % 7 + 1 = 1, Thursday 4 % 7 + 1 = 5.
        const int weekday = written.date().dayOfWeek() % 7 + 1;
        QCOMPARE(digits.mid(4, 2), QStringLiteral("0%1").arg(weekday));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCtlFrames)
#include "tst_ctlframes.moc"
