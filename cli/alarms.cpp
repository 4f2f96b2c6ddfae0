/*
 * Lists the alarms kept in an archive, as text lines or as one JSON object. alarmsSubcommand()
 * declares the command and its options, and readAlarmsOptions() checks them and fills
 * CliArguments. From these runAlarms() finds the archive, reads the alarms and passes each to
 * alarmJson() or alarmLine(). A missing moment or value is null in JSON and a dash in text.
 */
#include "cli/archivetarget.h"
#include "cli/subcommandoptions.h"
#include "cli/subcommands.h"
#include "model/localmoment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace kt {

namespace {
// Gives the free functions below a tr() with the translation context kt::Kt3650ctl.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};

// A moment as ISO 8601 in this computer's zone with its offset; null when there is none.
QJsonValue momentJson(const std::optional<std::int64_t>& utcMs) {
    return utcMs ? QJsonValue(localMomentIso(*utcMs)) : QJsonValue();
}
QString momentText(const std::optional<std::int64_t>& utcMs) {
    return utcMs ? QDateTime::fromMSecsSinceEpoch(*utcMs).toLocalTime().toString(
                       QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                 : QStringLiteral("-");
}
// Hundredths as a decimal number: 853 as 8.53.
QJsonValue hundredthsJson(const std::optional<std::int64_t>& v) {
    // Divided as double, since integer division would make 8 of 853.
    return v ? QJsonValue(double(*v) / 100) : QJsonValue();
}
QString hundredthsText(const std::optional<std::int64_t>& v) {
    return v ? QString::number(double(*v) / 100, 'f', 2) : QStringLiteral("-");
}

QJsonObject alarmJson(const StoredAlarm& a) {
    QJsonArray deliveries;
    for (const AlarmDelivery& d : a.deliveries)
        deliveries.append(
            QJsonObject{{"to", d.to}, {"via", d.via}, {"at", momentJson(d.atMs)}, {"result", d.result}});
    // Channels count from 0 in the archive and from 1 here; a negative one gives null, which the
    // text form shows as the whole device. Clearing and acknowledgement are reported separately,
    // and without an acknowledgement its name and comment are null rather than empty strings.
    return {{"id", qint64(a.id)},
            {"recorder", a.raised.recorder},
            {"channel", a.raised.channel >= 0 ? QJsonValue(a.raised.channel + 1) : QJsonValue()},
            {"kind", a.raised.kind},
            {"state", a.active() ? QStringLiteral("active") : QStringLiteral("cleared")},
            {"acknowledged", a.acknowledged()},
            {"value", hundredthsJson(a.raised.valueHundredths)},
            {"limit", hundredthsJson(a.raised.limitHundredths)},
            {"raised", momentJson(a.raised.raisedMs)},
            {"cleared", momentJson(a.clearedMs)},
            {"acknowledged_by", a.acknowledged() ? QJsonValue(a.acknowledgedBy) : QJsonValue()},
            {"acknowledged_at", momentJson(a.acknowledgedMs)},
            {"comment", a.acknowledged() ? QJsonValue(a.comment) : QJsonValue()},
            {"deliveries", deliveries}};
}

// Used by the text form only; JSON keeps the stored kind. A kind not listed here is shown as it is
// stored.
QString kindText(const QString& kind) {
    if (kind == alarmkind::kHigh)
        return Texts::tr("超上限");
    if (kind == alarmkind::kLow)
        return Texts::tr("超下限");
    if (kind == alarmkind::kNoContact)
        return Texts::tr("无联系");
    if (kind == alarmkind::kMemory)
        return Texts::tr("存储将满");
    return kind;
}

QString alarmLine(const StoredAlarm& a) {
    const QString channel =
        a.raised.channel >= 0 ? Texts::tr("通道%1").arg(a.raised.channel + 1) : Texts::tr("整机");
    const QString state =
        a.active() ? Texts::tr("未解除") : Texts::tr("已解除 %1").arg(momentText(a.clearedMs));
    const QString ack =
        a.acknowledged() ? Texts::tr("已确认（%1，%2）").arg(a.acknowledgedBy, momentText(a.acknowledgedMs))
                         : Texts::tr("未确认");
    // All ten texts go into one arg() call, so a percent sign in a recorder name or unit is not
    // taken for a place marker. The unit, %6, appears twice: value 853 and limit 800 print as 8.53
    // and 8.00, each followed by it.
    return Texts::tr("#%1 %2 %3 %4：值 %5%6，限值 %7%6，发生 %8，%9，%10")
        .arg(QString::number(a.id), a.raised.recorder, channel, kindText(a.raised.kind),
             hundredthsText(a.raised.valueHundredths), a.raised.unit,
             hundredthsText(a.raised.limitHundredths), momentText(a.raised.raisedMs), state, ack);
}

// Returns an empty string when the options are accepted, otherwise the reason to show.
// archiveChoice() has to run first, because the check after it reads archiveFile and archiveSet
// from the arguments.
QString readAlarmsOptions(const QCommandLineParser& parser, const QStringList& positional, CliArguments* a) {
    if (QString reason = archiveChoice(parser, a); !reason.isEmpty())
        return reason;
    if (a->archiveFile.isEmpty() && !a->archiveSet)
        return ArgumentTexts::tr("%1 需要 --archive FILE 或 --archive-set").arg(positional.first());
    a->openAlarmsOnly = parser.isSet("open");
    return {};
}
} // namespace

// Built on the first call and kept until the program ends. The option texts sit inside the lambda,
// so they are translated when the options are asked for, not when this declaration is built.
const SubcommandOptions& alarmsSubcommand() {
    static const SubcommandOptions declared{
        CliArguments::Command::Alarms,
        "alarms",
        QT_TRANSLATE_NOOP("kt::CliArguments", "采集服务发出的报警及其状态、确认和通知（不用串口）"),
        false,
        1,
        [] {
            return QList<QCommandLineOption>{
                option::archive(),
                option::archiveSet(),
                {"open", ArgumentTexts::tr("只列出未关闭的报警（未解除或未确认）。")}};
        },
        readAlarmsOptions};
    return declared;
}

StepResult runAlarms(const CliArguments& arguments, const QString& programDir, Output& out) {
    std::optional<ArchiveLocation> location;
    if (StepResult r = archiveLocation(arguments, programDir, &location); !r.ok())
        return r;
    Archive archive(*location);
    const ArchiveAlarms alarms =
        archive.alarms(arguments.openAlarmsOnly ? Archive::AlarmFilter::Open : Archive::AlarmFilter::All);
    // Checked before anything is written, so a failed read cannot pass for an empty list.
    if (!alarms.ok)
        return {ExitStatus::Failure, Texts::tr("无法读取档案：%1").arg(alarms.error)};
    if (out.json()) {
        QJsonArray list;
        for (const StoredAlarm& a : alarms.alarms)
            list.append(alarmJson(a));
        out.object({{"alarms", list}});
        return {};
    }
    // Only the text form says so; JSON gives an empty array.
    if (alarms.alarms.empty())
        out.line(Texts::tr("没有报警"));
    for (const StoredAlarm& a : alarms.alarms)
        out.line(alarmLine(a));
    return {};
}

} // namespace kt
