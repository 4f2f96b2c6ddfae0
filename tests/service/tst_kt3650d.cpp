// kt3650d as a process on simulators over pseudo-terminals and TCP: the register served, the state kept for
// kt3650ctl status, SIGTERM and SIGHUP, and kill -9 at any moment of the downloads.
#include "archive/archive.h"
#include "tests/cli/ctlprocess.h"
#include "tests/support/simulatorprocess.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using namespace kt;

namespace {

// Runs the real kt3650d against simulated recorders and judges it from outside, by the archive it
// writes, by what kt3650ctl status reports and by how the process ends. A test starts its
// simulators, enrols their recorders in the archive, starts the service and polls the archive
// until the recorders' states show what it waits for; counts and status are read after that. The
// archive file is the meeting point: the test and the service both open it, and the register is
// changed there while the service runs.
QString serviceExecutable() {
    return QDir(qEnvironmentVariable("KT_BIN_DIR")).filePath(QStringLiteral("kt3650d"));
}

// GoogleTest builds a new fixture for each test, so no archive or process carries over from one
// test to the next.
class Service : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // A failed assertion can leave the service running. It is killed and waited for here, before
    // the fixture's directory, which holds its archive, is removed.
    void TearDown() override {
        if (service.state() != QProcess::NotRunning) {
            service.kill();
            service.waitForFinished();
        }
    }

    QString archivePath() const { return dir.filePath(QStringLiteral("archive.sqlite")); }
    // The 1 and 2 are the channels' types, ambient temperature and ambient humidity. The ASSERT
    // leaves this helper alone, not the test that called it.
    void enrol(const QString& name, const QString& port, int station, int baud = 9600) {
        Archive archive(ArchiveLocation::sqlite(archivePath()));
        QString error;
        ASSERT_TRUE(archive.registerRecorder({name, port, station, baud, 1, 2, {}}, &error))
            << error.toStdString();
    }
    void startService(const QStringList& options) {
        // The service's own error output goes to the test's, where it stands beside the failure it
        // explains.
        service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        service.start(serviceExecutable(),
                      QStringList{"--dir", dir.path(), "--archive", archivePath()} + options);
        ASSERT_TRUE(service.waitForStarted());
    }
    // Waits (at most timeoutMs) until the archive's states satisfy the condition.
    bool waitForStates(const std::function<bool(const std::vector<WatchedRecorder>&)>& condition,
                       int timeoutMs = 30000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            // Opened anew on each round, so that the wait sees what the service has written since.
            // A read that fails is tried again until the time is up.
            Archive archive(ArchiveLocation::sqlite(archivePath()));
            const ArchiveWatched watched = archive.watched();
            if (watched.ok && condition(watched.recorders))
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    std::int64_t archived(const QString& recorder) {
        Archive archive(ArchiveLocation::sqlite(archivePath()));
        const ArchiveCount n = archive.count(recorder, 0, std::numeric_limits<std::int64_t>::max() / 2);
        // EXPECT and not ASSERT, since GoogleTest's ASSERT macros return without a value and this
        // method has one to return.
        EXPECT_TRUE(n.ok) << n.error.toStdString();
        return n.count;
    }
    // SIGTERM; the time until the service ended.
    qint64 terminate() {
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(service.processId()), SIGTERM);
        // A service that ignores the signal fails here after 10 s, and the time returned then
        // fails the callers' limit of 2 s too.
        EXPECT_TRUE(service.waitForFinished(10000));
        return clock.elapsed();
    }

    QTemporaryDir dir;
    QProcess service;
};

bool allHaveDownloads(const std::vector<WatchedRecorder>& states, std::size_t count) {
    // The count comes first because all_of is true of an empty list: with no states yet and a
    // count of 3 the answer is false. Both members must be set in every state, so a recorder that
    // was reached but not yet downloaded keeps the wait going.
    return states.size() == count && std::all_of(states.begin(), states.end(), [](const WatchedRecorder& w) {
               return w.lastDownloadMs && w.lastReading;
           });
}

TEST_F(Service, ServesTwoLinesAndTellsKt3650ctlStatusThenEndsOnSigtermWithStatusZero) {
    SimulatorProcess serial;
    SimulatorProcess gateway;
    ASSERT_TRUE(serial.start({"--station", "2,3", "--records", "20"}));
    ASSERT_TRUE(gateway.start({"--station", "5", "--records", "7", "--modbus-tcp", "0"}));
    enrol(QStringLiteral("冷库A"), serial.linkPath(), 2);
    enrol(QStringLiteral("冷库B"), serial.linkPath(), 3);
    enrol(QStringLiteral("仓库C"), gateway.networkAddress(QStringLiteral("modbus-tcp")), 5);
    startService({"--poll", "1s"});
    // The counts below are exact, so they wait until all three recorders have had a download.
    ASSERT_TRUE(waitForStates([](const auto& s) { return allHaveDownloads(s, 3); }));
    EXPECT_EQ(archived(QStringLiteral("冷库A")), 20);
    EXPECT_EQ(archived(QStringLiteral("仓库C")), 7);

    const CtlRun status = runCtl({"status", "--archive", archivePath(), "--json", "--dir", dir.path()});
    ASSERT_EQ(status.exitCode, 0) << status.err.toStdString();
    const QJsonObject json = status.json();
    const QJsonObject collector = json.value("collector").toObject();
    // QJsonObject gives its keys sorted, so the lists expected here and below are alphabetical. A
    // key added to the output or dropped from it fails the comparison.
    EXPECT_EQ(collector.keys(), (QStringList{"host", "mqtt", "running", "since"}));
    EXPECT_TRUE(collector.value("mqtt").isNull()); // it publishes on no broker
    EXPECT_TRUE(collector.value("running").toBool());
    const QJsonArray recorders = json.value("recorders").toArray();
    ASSERT_EQ(recorders.size(), 3);
    const QJsonObject a = recorders.at(1).toObject(); // by name: 仓库C, 冷库A, 冷库B
    EXPECT_EQ(a.keys(),
              (QStringList{"clock_offset_s", "last_contact", "last_download", "memory_fill", "name",
                           "open_alarms", "port", "records_archived", "state", "station", "values"}));
    EXPECT_EQ(a.value("name").toString(), QStringLiteral("冷库A"));
    EXPECT_EQ(a.value("state").toString(), QStringLiteral("ok"));
    EXPECT_EQ(a.value("station").toInt(), 2);
    EXPECT_EQ(a.value("records_archived").toInt(), 20);
    // 20 records of 12 bytes of 5,461 × 12.
    EXPECT_NEAR(a.value("memory_fill").toDouble(), 240.0 / 65532.0, 1e-4);
    const QJsonArray values = a.value("values").toArray();
    ASSERT_EQ(values.size(), 2);
    // The simulator's live words 2534 and 6000 in hundredths: 环境温度 and 环境湿度 (types 1 and 2).
    EXPECT_EQ(values.at(0).toObject(),
              (QJsonObject{{"channel", 1}, {"quantity", "环境温度"}, {"value", 25.34}, {"unit", "℃"}}));
    EXPECT_EQ(values.at(1).toObject(),
              (QJsonObject{{"channel", 2}, {"quantity", "环境湿度"}, {"value", 60.0}, {"unit", "%RH"}}));

    EXPECT_LT(terminate(), 2000);
    EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(service.exitCode(), 0);
    // Asked again once the process is gone: the same archive and directory must now tell that no
    // collector runs.
    const CtlRun after = runCtl({"status", "--archive", archivePath(), "--json", "--dir", dir.path()});
    EXPECT_FALSE(after.json().value("collector").toObject().value("running").toBool());
}

TEST_F(Service, ARecorderRegisteredWhileItRunsIsServedAfterSighup) {
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--station", "2,4", "--records", "5"}));
    enrol(QStringLiteral("甲"), sim.linkPath(), 2);
    startService({"--poll", "1s"});
    // The first recorder's download shows that the service is up before it gets SIGHUP, a signal
    // that ends a process which has not set up its handling.
    ASSERT_TRUE(waitForStates([](const auto& s) { return allHaveDownloads(s, 1); }));
    enrol(QStringLiteral("乙"), sim.linkPath(), 4);
    ::kill(pid_t(service.processId()), SIGHUP);
    ASSERT_TRUE(waitForStates([](const auto& s) { return allHaveDownloads(s, 2); }));
    EXPECT_EQ(archived(QStringLiteral("乙")), 5);
    EXPECT_EQ(terminate() < 2000, true);
    EXPECT_EQ(service.exitCode(), 0);
}

TEST_F(Service, KilledAtAnyMomentOfItsDownloadsEveryRecordIsArchivedOnce) {
    SimulatorProcess sim;
    // A record a second at 38400 bit/s: a whole download of the first 800 records takes 48 blocks.
    ASSERT_TRUE(sim.start({"--station", "2", "--records", "800", "--interval", "1", "--baud", "38400"}));
    enrol(QStringLiteral("甲"), sim.linkPath(), 2, 38400);
    // The fixed seed gives the same six delays on each execution of the test, from 200 to 2699 ms
    // after the start.
    QRandomGenerator random(35);
    for (int run = 0; run < 6; ++run) {
        startService({"--poll", "1s", "--download-every", "1s"});
        QThread::msleep(200 + random.bounded(2500));
        // On Unix this is SIGKILL, which the service cannot catch, so it has no chance to finish
        // or undo what it was writing.
        service.kill();
        // The same QProcess is started again on the next round, which it refuses while the old
        // process still runs.
        ASSERT_TRUE(service.waitForFinished());
    }
    // Taken after the sixth kill. A download stamped more than a second later can come from the
    // last, undisturbed run alone, not from one that was killed.
    const std::int64_t lastKillMs = QDateTime::currentMSecsSinceEpoch();
    startService({"--poll", "1s", "--download-every", "1s"});
    ASSERT_TRUE(waitForStates([&](const auto& s) {
        return s.size() == 1 && s[0].lastDownloadMs && *s[0].lastDownloadMs > lastKillMs + 1000;
    }));
    // Ended before the archive is read: the simulator makes a record a second, and a download
    // between reading the mark and counting would set the two apart.
    terminate();
    Archive archive(ArchiveLocation::sqlite(archivePath()));
    const ArchiveWatched watched = archive.watched();
    ASSERT_TRUE(watched.ok && watched.recorders.size() == 1 && watched.recorders[0].mark);
    // Every record below the mark once: as many archived as the memory held there.
    EXPECT_EQ(archived(QStringLiteral("甲")) * 12, watched.recorders[0].mark->pointer);
    // Beyond 9600 bytes, so records made after the simulator's first 800 were downloaded as well.
    EXPECT_GT(watched.recorders[0].mark->pointer, 800 * 12);
}

} // namespace
