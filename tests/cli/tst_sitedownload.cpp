// kt3650ctl against recorders of a site: behind gateways on TCP, several stations on one line.
#include "tests/cli/ctlprocess.h"
#include "tests/support/simulatorprocess.h"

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
};

QTEST_GUILESS_MAIN(TestSiteDownload)
#include "tst_sitedownload.moc"
