/*
 * Reports the state of the collector service and its recorders from what the archive holds,
 * without a serial port. The generic parser gets its options from statusSubcommand, whose reader
 * checks that an archive was named before runStatus opens it. runStatus then takes a single
 * SiteStatus snapshot and renders it either as one JSON object or as text lines. Values that are
 * absent become null in JSON and a dash or a word in the text.
 */
#include "cli/archivetarget.h"
#include "cli/subcommandoptions.h"
#include "cli/subcommands.h"
#include "model/localmoment.h"
#include "monitor/sitestatus.h"
#include "records/decodedtable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};

// A moment as ISO 8601 in this computer's zone with its offset; null when there is none.
QJsonValue momentJson(const std::optional<std::int64_t>& utcMs) {
    return utcMs ? QJsonValue(localMomentIso(*utcMs)) : QJsonValue();
}
// Unlike the JSON form this text carries no zone offset: it is the wall-clock time of the computer
// that runs the command.
QString momentText(const std::optional<std::int64_t>& utcMs) {
    return utcMs ? QDateTime::fromMSecsSinceEpoch(*utcMs).toLocalTime().toString(
                       QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                 : Texts::tr("无");
}
// The number passes through a double, so integers stay exact up to 2^53.
template <typename T> QJsonValue optionalJson(const std::optional<T>& v) {
    return v ? QJsonValue(double(*v)) : QJsonValue();
}

// A recorder that was never watched keeps all its keys: state, times, fill and offset are null,
// while the record and alarm counts are 0. Consumers can therefore rely on the same shape for each
// recorder.
QJsonObject recorderJson(const SiteRecorder& r) {
    QJsonArray values;
    for (const SiteValue& v : r.values)
        values.append(QJsonObject{{"channel", v.channel},
                                  {"quantity", v.quantity.isEmpty() ? QJsonValue() : QJsonValue(v.quantity)},
                                  {"value", v.value},
                                  {"unit", v.unit}});
    // Empty until the recorder has been watched, so each use below tests w before it reads through
    // it. The fill is a fraction rounded to four decimals: 0.123456 becomes 1234.56, then 1235,
    // then 0.1235.
    const std::optional<WatchedRecorder>& w = r.watched;
    return {{"name", r.name},
            {"port", r.port},
            {"station", r.station},
            {"state", w ? QJsonValue(w->state) : QJsonValue()},
            {"last_contact", momentJson(w ? w->lastContactMs : std::nullopt)},
            {"values", values},
            {"memory_fill",
             w && w->memoryFill ? QJsonValue(std::round(*w->memoryFill * 1e4) / 1e4) : QJsonValue()},
            {"clock_offset_s", w ? optionalJson(w->clockOffsetS) : QJsonValue()},
            {"last_download", momentJson(w ? w->lastDownloadMs : std::nullopt)},
            {"records_archived", w ? QJsonValue(qint64(w->recordsArchived)) : QJsonValue(0)},
            {"open_alarms", w ? w->openAlarms : 0}};
}

// A state without a translation here is shown as stored. The JSON output bypasses this function
// and carries the stored state itself.
QString stateText(const QString& state) {
    if (state == watch::kOk)
        return Texts::tr("正常");
    if (state == watch::kWarning)
        return Texts::tr("预警");
    if (state == watch::kAlarm)
        return Texts::tr("报警");
    if (state == watch::kNoContact)
        return Texts::tr("无联系");
    return state;
}

// The broker the collector publishes on: null when it publishes on none; connected only while it runs.
QJsonValue mqttJson(const SiteStatus& status) {
    if (!status.run || status.run->mqttBroker.isEmpty())
        return QJsonValue();
    return QJsonObject{{"broker", status.run->mqttBroker},
                       {"connected", status.running && status.run->mqttConnected}};
}

// The values are joined into one field of the line; a value without a quantity is labelled by its
// channel number instead.
QString recorderLine(const SiteRecorder& r) {
    QStringList values;
    for (const SiteValue& v : r.values)
        values << QStringLiteral("%1 %2%3").arg(v.quantity.isEmpty() ? Texts::tr("通道%1").arg(v.channel)
                                                                     : v.quantity,
                                                QString::number(v.value), v.unit);
    // Has to come before the dereference below, since an unwatched recorder has no contact, memory
    // or clock data to print.
    if (!r.watched)
        return Texts::tr("%1（%2 站号 %3）：尚未采集").arg(r.name, r.port).arg(r.station);
    const WatchedRecorder& w = *r.watched;
    // All ten texts go into one arg call, which fills the placeholders in a single pass, so a
    // percent sign inside a recorder's name is not taken for a placeholder. The fill is printed as
    // a percentage with one decimal: 0.123456 gives 12.3.
    return Texts::tr(
               "%1（%2 站号 %3）：%4，最后联系 %5，%6，存储 %7%，时钟偏差 %8 秒，最后下载 %9，已存档 %10 条")
        .arg(r.name, r.port, QString::number(r.station), stateText(w.state), momentText(w.lastContactMs),
             values.isEmpty() ? Texts::tr("无当前值") : values.join(QStringLiteral("，")),
             w.memoryFill ? QString::number(*w.memoryFill * 100, 'f', 1) : QStringLiteral("-"),
             w.clockOffsetS ? QString::number(*w.clockOffsetS) : QStringLiteral("-"),
             momentText(w.lastDownloadMs), QString::number(w.recordsArchived));
}
QString readStatusOptions(const QCommandLineParser& parser, const QStringList& positional, CliArguments* a) {
    // Runs first because it stores the two fields tested next. It rejects both options together;
    // the test below rejects neither, and an empty --archive value counts as not given.
    if (QString reason = archiveChoice(parser, a); !reason.isEmpty())
        return reason;
    if (a->archiveFile.isEmpty() && !a->archiveSet)
        return ArgumentTexts::tr("%1 需要 --archive FILE 或 --archive-set").arg(positional.first());
    return {};
}
} // namespace

const SubcommandOptions& statusSubcommand() {
    // Built on the first call and kept for the rest of the program, so callers may hold the
    // reference. The 1 admits the subcommand's name and no further argument.
    static const SubcommandOptions declared{
        CliArguments::Command::Status,
        "status",
        QT_TRANSLATE_NOOP(
            "kt::CliArguments",
            "采集服务 kt3650d 及其记录仪的状态：联系、当前值、存储占用、时钟偏差、下载（不用串口）"),
        false,
        1,
        [] {
            return QList<QCommandLineOption>{option::archive(), option::archiveSet()};
        },
        readStatusOptions};
    return declared;
}

// The exit status tells only whether the state could be read: a stopped collector or a recorder in
// alarm still ends with Ok. Scripts have to look at the output for those.
StepResult runStatus(const CliArguments& arguments, const QString& programDir, Output& out) {
    std::optional<ArchiveLocation> location;
    if (StepResult r = archiveLocation(arguments, programDir, &location); !r.ok())
        return r;
    Archive archive(*location);
    const SiteStatus status = readSiteStatus(archive, QDateTime::currentMSecsSinceEpoch());
    if (!status.ok)
        return {ExitStatus::Failure, Texts::tr("无法读取档案：%1").arg(status.error)};
    if (out.json()) {
        QJsonArray recorders;
        for (const SiteRecorder& r : status.recorders)
            recorders.append(recorderJson(r));
        const std::optional<CollectorRun>& run = status.run;
        // For a collector that never ran, since, host and mqtt are null. One that has stopped
        // keeps the start time and host of its recorded run beside running false.
        out.object({{"collector",
                     QJsonObject{{"running", status.running},
                                 {"since", momentJson(run ? std::optional(run->sinceMs) : std::nullopt)},
                                 {"host", run ? QJsonValue(run->host) : QJsonValue()},
                                 {"mqtt", mqttJson(status)}}},
                    {"recorders", recorders}});
        return {};
    }
    if (!status.run)
        out.line(Texts::tr("采集服务：从未运行"));
    else
        out.line(Texts::tr("采集服务：%1，自 %2，主机 %3")
                     .arg(status.running ? Texts::tr("运行中") : Texts::tr("未运行"),
                          momentText(status.run->sinceMs), status.run->host));
    // The stored connection flag counts only while the collector runs, because a stopped one can
    // leave it set. Without a broker the line is left out, where the JSON has null.
    if (status.run && !status.run->mqttBroker.isEmpty())
        out.line(Texts::tr("MQTT 代理 %1：%2")
                     .arg(status.run->mqttBroker, status.running && status.run->mqttConnected
                                                      ? Texts::tr("已连接")
                                                      : Texts::tr("未连接")));
    for (const SiteRecorder& r : status.recorders)
        out.line(recorderLine(r));
    return {};
}

} // namespace kt
