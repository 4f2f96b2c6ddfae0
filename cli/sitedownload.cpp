#include "cli/archivetarget.h"
#include "cli/clilog.h"
#include "cli/connection.h"
#include "cli/subcommands.h"
#include "model/stopsignals.h"
#include "session/site.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaObject>

#include <algorithm>
#include <atomic>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};

// One registered recorder's download, on its line's thread.
struct RecorderRun {
    RegisteredRecorder recorder;
    int exitCode = -1;  // -1: not run
    QJsonObject result; // the download's JSON object
    QString reason;     // why it failed

    bool ok() const { return exitCode == 0; }
    // Downloaded and kept, and its readings raised an alarm (--fail-on-alarm).
    bool alarmed() const { return exitCode == int(ExitStatus::Alarm); }
};

// The options of one recorder's download: its line, station, speed, name and channel types from the
// register, the site's archive as this run resolved it (so that every download stores into the archive the
// register was read from), the site's judgement, and JSON, whose object the site's summary reads.
CliArguments downloadArguments(const RegisteredRecorder& r, const CliArguments& arguments,
                               const ArchiveLocation& location, const QString& programDir) {
    CliArguments a;
    a.command = CliArguments::Command::Download;
    a.port = r.port;
    a.station = r.station;
    a.baud = r.baud;
    a.recorder = r.name;
    a.json = true;
    a.dir = programDir;
    a.verbose = arguments.verbose;
    if (r.type0 >= 0 && r.type1 >= 0)
        a.types = std::pair(r.type0, r.type1);
    a.archiveSet = arguments.archiveSet;
    if (!arguments.archiveSet)
        a.archiveFile = location.sqlitePath;
    a.analyse = arguments.analyse;
    a.failOnAlarm = arguments.failOnAlarm;
    a.activationEnergyK = arguments.activationEnergyK;
    return a;
}

// The download of one recorder on its line: a session on the line's link, as `kt3650ctl download` runs it.
RecorderRun downloadOnLine(const RegisteredRecorder& r, const CliArguments& arguments,
                           const ArchiveLocation& location, const QString& programDir, Link& link,
                           TappedPort& tap) {
    RecorderRun run{r, -1, {}, {}};
    const CliArguments a = downloadArguments(r, arguments, location, programDir);
    QString usage;
    const std::optional<Connection> connection = resolveConnection(a, programDir, &usage);
    if (!connection) {
        run.exitCode = exitCode(ExitStatus::Usage);
        run.reason = usage;
        return run;
    }
    for (const QString& warning : connection->warnings)
        qCWarning(lcCli).noquote() << warning;
    RecorderSession session(*connection, link, tap);
    Output kept = Output::keeping();
    StepResult result = stepResultOf(session.open());
    if (result.ok())
        result = runDownload(session, a, kept);
    run.exitCode = exitCode(result.status);
    run.result = kept.kept();
    run.reason = result.reason;
    return run;
}

QString summaryLine(const RecorderRun& run) {
    // One arg() over every inserted text, so that a "%1" in a recorder's name stays as it is.
    const QString where =
        Texts::tr("%1（%2 站号 %3）")
            .arg(run.recorder.name, run.recorder.port, QString::number(run.recorder.station));
    const int decoded = run.result.value("decoded").toInt();
    const QString added = QString::number(run.result.value("added").toInt());
    if (run.ok())
        return Texts::tr("%1：成功，%n 条，新增 %2 条", nullptr, decoded).arg(where, added);
    if (run.alarmed())
        return Texts::tr("%1：成功，%n 条，新增 %2 条；%3", nullptr, decoded).arg(where, added, run.reason);
    return Texts::tr("%1：失败（退出码 %2）：%3").arg(where, QString::number(run.exitCode), run.reason);
}
} // namespace

StepResult runSiteDownload(const CliArguments& arguments, const QString& programDir, Output& out) {
    std::optional<ArchiveLocation> location;
    if (StepResult r = archiveLocation(arguments, programDir, &location); !r.ok())
        return r;
    Archive archive(*location);
    const ArchiveRegister registered = archive.registeredRecorders();
    archive.close();
    if (!registered.ok)
        return {ExitStatus::Failure, registered.error};
    if (registered.recorders.isEmpty())
        return {ExitStatus::Failure,
                Texts::tr("档案 %1 中没有登记的记录仪（kt3650ctl scan --add 可登记）").arg(archive.name())};

    // The recorders of one line one after the other on its worker, the lines side by side.
    QList<RecorderRun> runs;
    for (const RegisteredRecorder& r : registered.recorders)
        runs << RecorderRun{r, -1, {}, {}};
    QEventLoop loop;
    QObject receiver;
    std::atomic<bool> stopping = false;
    qsizetype left = runs.size();
    Site site;
    // Taken before the first request goes out, so that a stop never finds the default action.
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &loop, [&](int) {
        stopping = true;
        site.shutdown();
    });
    for (qsizetype index = 0; index < runs.size(); ++index) {
        const RegisteredRecorder recorder = runs[index].recorder;
        TappedPort* tap = &site.tap(recorder.port);
        site.line(recorder.port)
            .post(
                [&, recorder, tap](Link& link) {
                    if (stopping)
                        return RecorderRun{recorder, -1, {}, {}};
                    qCInfo(lcCli).noquote() << "downloading" << recorder.name << "on" << recorder.port;
                    QMetaObject::invokeMethod(&receiver, [&out, name = recorder.name] {
                        out.progress(Texts::tr("下载 %1").arg(name));
                    });
                    return downloadOnLine(recorder, arguments, *location, programDir, link, *tap);
                },
                &receiver,
                [&, index](const RecorderRun& done) {
                    RecorderRun& run = runs[index];
                    run = done;
                    if (run.exitCode >= 0) {
                        out.endProgress();
                        if (out.json())
                            out.object({{"recorder", run.recorder.name},
                                        {"port", run.recorder.port},
                                        {"station", run.recorder.station},
                                        {"exitCode", run.exitCode},
                                        {"download", run.result},
                                        {"error", run.ok() ? QJsonValue() : QJsonValue(run.reason)}});
                        else
                            out.line(summaryLine(run));
                    }
                    if (--left == 0)
                        loop.quit();
                });
    }

    if (left > 0)
        loop.exec();

    int worst = 0;
    QStringList failed;
    QStringList alarmed;
    for (const RecorderRun& run : runs) {
        if (run.ok())
            continue;
        if (run.alarmed()) {
            alarmed << run.recorder.name;
            continue;
        }
        failed << run.recorder.name;
        worst = std::max(worst, run.exitCode < 0 ? int(ExitStatus::Failure) : run.exitCode);
    }
    if (stopping)
        return {ExitStatus::Failure, Texts::tr("已中止：%n 台未下载完", nullptr, int(failed.size()))};
    // A download that failed weighs more than an alarm, as for one recorder.
    if (!failed.isEmpty())
        return {ExitStatus(worst), Texts::tr("%n 台记录仪下载失败：%1", nullptr, int(failed.size()))
                                       .arg(failed.join(Texts::tr("、")))};
    if (!alarmed.isEmpty())
        return {ExitStatus::Alarm, Texts::tr("%n 台记录仪报警：%1", nullptr, int(alarmed.size()))
                                       .arg(alarmed.join(Texts::tr("、")))};
    return {};
}

} // namespace kt
