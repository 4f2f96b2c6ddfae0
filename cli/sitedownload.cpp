#include "app/stopsignals.h"
#include "cli/archivetarget.h"
#include "cli/clilog.h"
#include "cli/subcommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <memory>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};

// One registered recorder's download, run as a kt3650ctl of its own: a recorder that hangs, fails or
// brings its process down leaves the others alone.
struct RecorderRun {
    RegisteredRecorder recorder;
    int exitCode = -1;
    QJsonObject result; // the download's JSON line
    QString reason;     // the last line it wrote to standard error

    bool ok() const { return exitCode == 0; }
    // Downloaded and kept, and its readings raised an alarm (--fail-on-alarm).
    bool alarmed() const { return exitCode == int(ExitStatus::Alarm); }
};

// The child gets the archive as this run resolved it, so that every recorder's download stores into the
// one archive the register was read from, and this run's language and judgement.
QStringList downloadArguments(const RegisteredRecorder& r, const CliArguments& arguments,
                              const ArchiveLocation& location, const QString& programDir, Language language) {
    QStringList a{QStringLiteral("download"),  QStringLiteral("--port"),     r.port,
                  QStringLiteral("--station"), QString::number(r.station),   QStringLiteral("--baud"),
                  QString::number(r.baud),     QStringLiteral("--recorder"), r.name,
                  QStringLiteral("--json"),    QStringLiteral("--dir"),      programDir,
                  QStringLiteral("--lang"),    languageCode(language)};
    if (r.type0 >= 0 && r.type1 >= 0)
        a << QStringLiteral("--types") << QStringLiteral("%1,%2").arg(r.type0).arg(r.type1);
    if (arguments.archiveSet)
        a << QStringLiteral("--archive-set");
    else
        a << QStringLiteral("--archive") << location.sqlitePath;
    if (arguments.analyse)
        a << QStringLiteral("--analyse") << QStringLiteral("--mkt-dh-r")
          << QString::number(arguments.activationEnergyK, 'g', 17);
    if (arguments.failOnAlarm)
        a << QStringLiteral("--fail-on-alarm");
    if (arguments.verbose)
        a << QStringLiteral("--verbose");
    return a;
}

QString lastReason(const QByteArray& errors) {
    const QStringList lines = QString::fromUtf8(errors).split(u'\n', Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        // The failure's reason is the line without a log category.
        if (it->startsWith(QLatin1String("kt3650ctl: ")) && !it->startsWith(QLatin1String("kt3650ctl: kt.")))
            return it->mid(11);
    }
    return lines.isEmpty() ? QString() : lines.last();
}

QString summaryLine(const RecorderRun& run) {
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

StepResult runSiteDownload(const CliArguments& arguments, const QString& programDir, Language language,
                           Output& out) {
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

    // The recorders of one port wait for each other; the ports run side by side.
    QList<RecorderRun> runs;
    QMap<QString, QList<qsizetype>> byPort;
    for (const RegisteredRecorder& r : registered.recorders) {
        byPort[r.port] << runs.size();
        runs << RecorderRun{r, -1, {}, {}};
    }
    QEventLoop loop;
    bool stopping = false;
    int running = 0;
    std::vector<std::unique_ptr<QProcess>> processes;
    std::function<void(const QString&)> startNext = [&](const QString& port) {
        QList<qsizetype>& queue = byPort[port];
        if (queue.isEmpty() || stopping) {
            if (running == 0)
                loop.quit();
            return;
        }
        const qsizetype index = queue.takeFirst();
        auto process = std::make_unique<QProcess>();
        QProcess* p = process.get();
        processes.push_back(std::move(process));
        ++running;
        QObject::connect(
            p, &QProcess::finished, &loop, [&, p, index, port](int code, QProcess::ExitStatus status) {
                RecorderRun& run = runs[index];
                run.exitCode = status == QProcess::NormalExit ? code : int(ExitStatus::Failure);
                run.result = QJsonDocument::fromJson(p->readAllStandardOutput()).object();
                run.reason = status == QProcess::NormalExit ? lastReason(p->readAllStandardError())
                                                            : Texts::tr("下载进程意外结束");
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
                --running;
                startNext(port);
            });
        qCInfo(lcCli).noquote() << "downloading" << runs[index].recorder.name << "on" << port;
        out.progress(Texts::tr("下载 %1").arg(runs[index].recorder.name));
        p->start(QCoreApplication::applicationFilePath(),
                 downloadArguments(runs[index].recorder, arguments, *location, programDir, language));
    };

    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &loop, [&](int) {
        stopping = true;
        for (const auto& p : processes) {
            if (p->state() != QProcess::NotRunning)
                p->terminate();
        }
    });
    for (const QString& port : byPort.keys())
        startNext(port);
    if (running > 0)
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
