// kt3650ctl against recorders of a site: behind gateways on TCP, several stations on one line.
#include "tests/cli/ctlprocess.h"
#include "tests/support/simulatorprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kt;

namespace {
QString describe(const CtlRun& r) {
    return QStringLiteral("exit %1\nstdout: %2\nstderr: %3").arg(r.exitCode).arg(r.out, r.err);
}

#define VERIFY_EXIT(run, code) QVERIFY2((run).finished && (run).exitCode == (code), qPrintable(describe(run)))

// The channel types the tool needs come from ModSet.set of an otherwise empty program folder.
struct Folder {
    QTemporaryDir dir;
    Folder() {
        QFile f(dir.filePath(QStringLiteral("ModSet.set")));
        if (f.open(QIODevice::WriteOnly))
            f.write("1,2,2\r\n");
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    CtlRun run(const QStringList& arguments, int timeoutMs = 60000) const {
        return runCtl(arguments + QStringList{QStringLiteral("--dir"), dir.path()}, timeoutMs);
    }
};
// Two lines, a recorder of station 2 on each, registered in one archive; the one first in the register
// (by name) is silent.
struct TwoLines {
    SimulatorProcess first;
    SimulatorProcess second;
    SimulatorProcess* silent = nullptr;
    SimulatorProcess* talking = nullptr;
    Folder folder;
    QString archive = folder.path("site.sqlite");
    QString why;

    bool start() {
        for (SimulatorProcess* sim : {&first, &second}) {
            if (!sim->start({"--records", "30"})) {
                why = sim->lastAnswer();
                return false;
            }
            const CtlRun scan = folder.run({"scan", "--port", sim->linkPath(), "--from", "2", "--to", "2",
                                            "--add", "--archive", archive});
            if (!scan.finished || scan.exitCode != 0) {
                why = describe(scan);
                return false;
            }
        }
        const bool firstIsFirst = first.linkPath() + "-2号站" < second.linkPath() + "-2号站";
        silent = firstIsFirst ? &first : &second;
        talking = firstIsFirst ? &second : &first;
        talking->clearReceivedFrames();
        silent->clearReceivedFrames();
        return silent->command("fault silent");
    }
};
} // namespace

class TestSiteDownload : public QObject {
    Q_OBJECT
private slots:
    void downloadThroughAGateway_data() {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("transparent") << "tcp";
        QTest::newRow("modbusTcp") << "modbus-tcp";
    }
    // The whole download and its check, through the gateway as through a serial line; the recorder sees
    // the same RTU requests either way.
    void downloadThroughAGateway() {
        QFETCH(QString, scheme);
        SimulatorProcess sim;
        QVERIFY2(sim.start({"--tcp", "0", "--modbus-tcp", "0", "--records", "40"}),
                 qPrintable(sim.lastAnswer()));
        const QString address = sim.networkAddress(scheme);
        QVERIFY(address.startsWith(scheme + "://127.0.0.1:"));
        Folder folder;
        const CtlRun r =
            folder.run({"download", "--port", address, "--station", "2", "--json", "--archive",
                        folder.path("a.sqlite"), "--recorder", "网关一号", "--csv", folder.path("a.csv")});
        VERIFY_EXIT(r, 0);
        QCOMPARE(r.json().value("added").toInt(), 40);
        QCOMPARE(r.json().value("decoded").toInt(), 40);
        QCOMPARE(r.json().value("problems").toArray().size(), 0);
        QFile csv(folder.path("a.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll().count('\n'), 1 + 40);
        const QStringList frames = sim.receivedFrames();
        QVERIFY(frames.contains("02 03 00 26 00 01 65 F2")); // the counter of records, CRC and all
        QVERIFY(!sim.networkAddress(scheme == "tcp" ? "modbus-tcp" : "tcp").isEmpty());
    }

    // The gateway drops the connection in the middle of the blocks: the tool says so and ends as for a
    // lost port; the next command connects again.
    void connectionDroppedMidDownload() {
        SimulatorProcess sim;
        QVERIFY2(sim.start({"--modbus-tcp", "0", "--records", "400"}), qPrintable(sim.lastAnswer()));
        const QString address = sim.networkAddress("modbus-tcp");
        Folder folder;
        QProcess process;
        process.start(ctlExecutable(),
                      {"download", "--port", address, "--station", "2", "--dir", folder.dir.path()});
        QVERIFY(process.waitForStarted());
        QVERIFY(sim.waitForFrames(4, 20000));
        QVERIFY2(sim.command("drop"), qPrintable(sim.lastAnswer()));
        QVERIFY(process.waitForFinished(20000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 3);
        QVERIFY2(err.contains(QStringLiteral("串口 %1 已断开").arg(address)) && err.contains("connection"),
                 qPrintable(err));

        const CtlRun info = folder.run({"info", "--port", address, "--station", "2", "--json"});
        VERIFY_EXIT(info, 0);
        QCOMPARE(info.json().value("records").toInt(), 400);
    }

    // Three recorders on one line at 9600 bit/s, answering at the pace of the line: the scan of stations 1
    // to 12 finds exactly them and registers them under their names (the whole range of stations and the
    // waits are tests/device/tst_busscan's, in virtual time).
    void scanFindsTheStationsOfTheLine() {
        SimulatorProcess sim;
        QVERIFY2(sim.start({"--station", "1,5,9", "--records", "12", "--request-time", "on"}),
                 qPrintable(sim.lastAnswer()));
        QVERIFY(sim.command("@9 records 4"));
        Folder folder;
        const QString archive = folder.path("site.sqlite");
        for (const char* wait : {"0", "10001", "x"}) {
            const CtlRun refused = folder.run({"scan", "--port", sim.linkPath(), "--timeout", wait});
            QVERIFY2(refused.finished && refused.exitCode == 2, qPrintable(describe(refused)));
        }
        const CtlRun r = folder.run({"scan", "--port", sim.linkPath(), "--baud", "9600", "--to", "12",
                                     "--timeout", "150", "--json", "--add", "--archive", archive},
                                    90000);
        VERIFY_EXIT(r, 0);
        QCOMPARE(r.json().value("timeoutMs").toInt(), 150);
        const QJsonArray stations = r.json().value("stations").toArray();
        QList<int> found;
        for (const QJsonValue& s : stations)
            found << s.toObject().value("station").toInt();
        QCOMPARE(found, (QList<int>{1, 5, 9}));
        QCOMPARE(stations.at(2).toObject().value("records").toInt(), 4);
        QCOMPARE(r.json().value("asked").toInt(), 12);
        const QStringList registered{sim.linkPath() + "-1号站", sim.linkPath() + "-5号站",
                                     sim.linkPath() + "-9号站"};
        QCOMPARE(r.json().value("registered").toArray().toVariantList(), QVariant(registered).toList());
        QCOMPARE(sim.receivedFrames().size(),
                 3 * 3); // counters, interval and clock of each; no other station answers
    }

    // download --all: a station that falls silent in the middle of its download fails alone; the others are
    // archived complete under their own names and the exit status names the failure.
    void downloadOfAllWithOneStationLost() {
        SimulatorProcess sim;
        QVERIFY2(sim.start({"--station", "1,5,9", "--records", "60"}), qPrintable(sim.lastAnswer()));
        QVERIFY(sim.command("@9 records 45"));
        Folder folder;
        const QString archive = folder.path("site.sqlite");
        VERIFY_EXIT(
            folder.run({"scan", "--port", sim.linkPath(), "--to", "9", "--add", "--archive", archive}), 0);

        QProcess process;
        process.start(ctlExecutable(),
                      {"download", "--all", "--archive", archive, "--dir", folder.dir.path()});
        QVERIFY(process.waitForStarted());
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && !sim.receivedFrames().filter(QRegularExpression("^05 04 ")).size())
            QTest::qWait(5);
        QVERIFY(sim.command("@5 fault silent"));
        QVERIFY(process.waitForFinished(90000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitCode() == 5, qPrintable(out + err)); // its download failed its check
        const QString five = sim.linkPath() + "-5号站";
        QVERIFY2(err.contains("1 台记录仪下载失败：" + five), qPrintable(err));
        const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(0).contains("-1号站") && lines.at(0).contains("成功，60 条，新增 60 条"),
                 qPrintable(out));
        QVERIFY2(lines.at(1).contains("-5号站") && lines.at(1).contains("失败（退出码 5）：下载未通过检查"),
                 qPrintable(out));
        QVERIFY2(lines.at(2).contains("-9号站") && lines.at(2).contains("成功，45 条，新增 45 条"),
                 qPrintable(out));

        for (const auto& [station, count] : {std::pair{1, 60}, std::pair{9, 45}}) {
            const CtlRun exported = folder.run({"export", "--archive", archive, "--recorder",
                                                sim.linkPath() + QStringLiteral("-%1号站").arg(station),
                                                "--csv", folder.path("out.csv"), "--json"});
            VERIFY_EXIT(exported, 0);
            QCOMPARE(exported.json().value("records").toInt(), count);
        }
    }

    // download --all with a relative --archive from a working folder other than --dir: the register is read
    // from, and every recorder stored into, the one archive the working folder names.
    void downloadOfAllStoresIntoTheArchiveNamed() {
        SimulatorProcess sim;
        QVERIFY2(sim.start({"--station", "1,5", "--records", "30"}), qPrintable(sim.lastAnswer()));
        QVERIFY(sim.command("@5 records 20"));
        Folder folder;
        const QTemporaryDir work;
        const auto inWork = [&](const QStringList& arguments) {
            QProcess process;
            process.setWorkingDirectory(work.path());
            process.start(ctlExecutable(), arguments + QStringList{"--dir", folder.dir.path()});
            CtlRun run;
            run.finished = process.waitForFinished(90000);
            run.exitCode = process.exitCode();
            run.out = QString::fromUtf8(process.readAllStandardOutput());
            run.err = QString::fromUtf8(process.readAllStandardError());
            return run;
        };
        VERIFY_EXIT(
            inWork({"scan", "--port", sim.linkPath(), "--to", "5", "--add", "--archive", "site.sqlite"}), 0);
        const CtlRun all = inWork({"download", "--all", "--archive", "site.sqlite"});
        VERIFY_EXIT(all, 0);
        QVERIFY(!QFile::exists(folder.path("site.sqlite")));
        const QStringList lines = all.lines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).contains("-1号站") && lines.at(0).contains("：成功，30 条，新增 30 条"),
                 qPrintable(all.out));
        for (const auto& [station, count] : {std::pair{1, 30}, std::pair{5, 20}}) {
            const CtlRun exported =
                inWork({"export", "--archive", work.filePath("site.sqlite"), "--recorder",
                        sim.linkPath() + QStringLiteral("-%1号站").arg(station), "--csv", "-", "--json"});
            VERIFY_EXIT(exported, 0);
            QCOMPARE(exported.out.count(u'\n'), 1 + count);
        }
    }

    // download --all --analyse --fail-on-alarm: each recorder judged against its own profiles, in the run's
    // language; the one whose readings left its limits is named and the run ends with the alarm's status.
    void downloadOfAllFailsOnAnAlarm() {
        SimulatorProcess sim;
        QVERIFY2(sim.start({"--station", "1,5", "--records", "10"}), qPrintable(sim.lastAnswer()));
        Folder folder;
        const QString archive = folder.path("site.sqlite");
        VERIFY_EXIT(
            folder.run({"scan", "--port", sim.linkPath(), "--to", "5", "--add", "--archive", archive}), 0);
        const QString one = sim.linkPath() + "-1号站";
        VERIFY_EXIT(folder.run({"profile", "--archive", archive, "--recorder", one, "--channel", "1",
                                "--high", "-100"}),
                    0);
        const CtlRun r = folder.run(
            {"download", "--all", "--analyse", "--fail-on-alarm", "--archive", archive, "--lang", "en"});
        VERIFY_EXIT(r, 6);
        const QStringList lines = r.lines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith(one) &&
                     lines.at(0).endsWith(": done, 10 records, 10 new; channel 1 in alarm"),
                 qPrintable(r.out));
        QVERIFY2(lines.at(1).contains("-5号站") && lines.at(1).endsWith(": done, 10 records, 10 new"),
                 qPrintable(r.out));
        QVERIFY2(r.err.contains("1 recorder raised an alarm: " + one), qPrintable(r.err));
    }

    // download --all over two lines: they are served side by side, so the recorder that answers is done
    // and named first although the silent one comes first in the register.
    void downloadOfAllServesTheLinesSideBySide() {
        TwoLines site;
        QVERIFY2(site.start(), qPrintable(site.why));
        const CtlRun r = site.folder.run({"download", "--all", "--archive", site.archive});
        QVERIFY2(r.finished && r.exitCode == 4, qPrintable(describe(r)));
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith(site.talking->linkPath() + "-2号站") &&
                     lines.at(0).contains("成功，30 条，新增 30 条"),
                 qPrintable(r.out));
        QVERIFY2(lines.at(1).startsWith(site.silent->linkPath() + "-2号站") &&
                     lines.at(1).contains("失败（退出码 4）"),
                 qPrintable(r.out));
        QCOMPARE(site.talking->receivedFrames().first(), QStringLiteral("02 03 00 26 00 01 65 F2"));
    }

    // SIGTERM while the silent recorder's line waits: every line ends within its exchange and the tool
    // says how many were not downloaded.
    void downloadOfAllStopsOnSigterm() {
        TwoLines site;
        QVERIFY2(site.start(), qPrintable(site.why));
        QProcess process;
        process.start(ctlExecutable(),
                      {"download", "--all", "--archive", site.archive, "--dir", site.folder.dir.path()});
        QVERIFY(process.waitForStarted());
        // The download's first request: the count alone (the scan asked for three registers).
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && !site.silent->receivedFrames().contains("02 03 00 26 00 01 65 F2"))
            QTest::qWait(5);
        QVERIFY(!deadline.hasExpired());
        process.terminate();
        QVERIFY(process.waitForFinished(20000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("已中止：")), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestSiteDownload)
#include "tst_sitedownload.moc"
