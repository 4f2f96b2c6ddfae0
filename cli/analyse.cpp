/*
 * Judges a recorder's archived records against its channel profiles, shows the outcome as text or
 * JSON, and lists or changes those profiles. runAnalyse() reads a range with its profiles and
 * hands it to reportAnalysis(), which analyses the table, measures its coverage, then prints lines
 * or fills the JSON; the alarm verdict is formed after that and travels back as the StepResult.
 * runProfile() reads the stored profiles, stores a change if one was asked for, and shows the
 * channel's history. The last part declares both subcommands' options and their readers, where an
 * empty string means that the options were accepted.
 */
#include "cli/analyse.h"

#include "cli/archivetarget.h"
#include "cli/subcommandoptions.h"
#include "cli/subcommands.h"
#include "model/measurementtypes.h"
#include "records/analysisjson.h"
#include "records/coverage.h"
#include "records/decodedtable.h"
#include "reports/coveragetext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};

QString minutes(std::int64_t t) {
    return timeText(t, false);
}

// The readings' times as the lines show them: with their offsets where the clock was set to another offset
// in the range, so that the two readings of a repeated hour read apart.
struct ShownTimes {
    const RecordTable& table;
    bool offsets = false;
    QString operator()(int row) const { return readingTimeText(table, row, offsets); }
};

// Two decimals and the trimmed unit, so 5 with "℃" reads "5.00 ℃". The outer trimmed() takes off
// the space that an empty unit would leave behind the number.
QString value(double v, const QString& unit) {
    return QStringLiteral("%1 %2").arg(v, 0, 'f', 2).arg(unit.trimmed()).trimmed();
}

// Minutes are used only when nothing is lost by it: 120 gives 2 minutes, 90 stays 90 seconds, and
// 0 counts as whole minutes.
QString duration(std::int64_t seconds) {
    if (seconds % 60 == 0)
        return Texts::tr("%1 分钟").arg(seconds / 60);
    return Texts::tr("%1 秒").arg(seconds);
}

// p may be null, for a channel without a current profile, and then reads the same as a profile
// with neither limit. With one limit set the other side is written as unlimited: low 2 and no high
// gives "限值 2.00 ℃ 至 不限" for a unit of ℃.
QString limitsText(const ChannelProfile* p, const QString& unit) {
    if (!p || (!p->low && !p->high))
        return Texts::tr("未设限值");
    const QString low = p->low ? value(*p->low, unit) : Texts::tr("不限");
    const QString high = p->high ? value(*p->high, unit) : Texts::tr("不限");
    return Texts::tr("限值 %1 至 %2").arg(low, high);
}

void printChannel(const ChannelAnalysis& c, const ShownTimes& at, const QDate& today, Output& out) {
    const ChannelFigures& f = c.figures;
    const ChannelProfile* p = c.currentProfile();
    const QString place = p && !p->place.isEmpty() ? Texts::tr("（%1）").arg(p->place) : QString();
    const QString corrected = c.corrected ? Texts::tr("，已校准") : QString();
    // Leaves before the headline below, which needs a lowest and a highest reading and the rows
    // they stand in. The excursion and calibration lines are left out too.
    if (f.count == 0) {
        out.line(Texts::tr("通道 %1 %2%3：没有读数")
                     .arg(QString::number(c.channel + 1), shownCaption(c.quantity), place));
        return;
    }
    // One arg() over every inserted text: the place is the operator's, and a "%1" in it stays as it is.
    QString line =
        Texts::tr("通道 %1 %2%3：%n 条%4，最低 %5（%6），最高 %7（%8），平均 %9", nullptr, int(f.count))
            .arg(QString::number(c.channel + 1), shownCaption(c.quantity), place, corrected,
                 value(f.minimum, c.unit), at(f.minimumRow), value(f.maximum, c.unit), at(f.maximumRow),
                 value(f.mean, c.unit));
    // The MKT is filled into its own piece of text before it is joined on, so arg() does not run
    // again over the line that already holds the operator's place.
    if (f.mkt)
        line += Texts::tr("，MKT %1").arg(value(*f.mkt, c.unit));
    out.line(line);
    // Each arg() call fills the lowest place markers still open, so the order of the calls
    // matters: three texts take the first three, then comes the share, then the alarm text. The
    // share is a fraction, and 0.9876 is shown as 98.8%.
    out.line(Texts::tr("  %1：超上限 %2，超下限 %3，在范围内 %4%，%5")
                 .arg(limitsText(p, c.unit), duration(f.timeAbove), duration(f.timeBelow))
                 .arg(f.shareInRange() * 100, 0, 'f', 1)
                 .arg(c.alarm.raised ? Texts::tr("报警（%1）").arg(at(c.alarm.row)) : Texts::tr("无报警")));
    for (const Excursion& e : c.excursions) {
        out.line(Texts::tr("  %1 %2 至 %3，%4 条，%5，峰值 %6（%7）")
                     .arg(e.side == ExcursionSide::High ? Texts::tr("超上限") : Texts::tr("超下限"),
                          at(e.firstRow), at(e.lastRow))
                     .arg(e.readings)
                     .arg(duration(e.duration), value(e.peak, c.unit), at(e.peakRow)));
    }
    for (const ChannelProfile& o : c.overdueCalibrations)
        out.line(Texts::tr("  校准已过期：证书 %1，到期 %2（今天 %3）")
                     .arg(o.calibration.certificate, o.calibration.due.toString(Qt::ISODate),
                          today.toString(Qt::ISODate)));
}

// The period asked for (the records' earliest and latest recorder time where --from or --to is not given)
// and the part of it the records cover.
PeriodCoverage coverageOf(const RecordTable& table, const TableAnalysis& a, const CliArguments& arguments) {
    // kNoTime stands for "none seen yet", so the first real time is taken as it is and only later
    // ones are compared. Times of 500, none, 200 and 900 give 200 and 900; a table without any
    // time leaves both at kNoTime.
    std::int64_t earliest = RecordTable::kNoTime;
    std::int64_t latest = RecordTable::kNoTime;
    for (const std::int64_t t : table.times) {
        if (t == RecordTable::kNoTime)
            continue;
        earliest = earliest == RecordTable::kNoTime ? t : std::min(earliest, t);
        latest = latest == RecordTable::kNoTime ? t : std::max(latest, t);
    }
    return periodCoverage(table, arguments.from.value_or(earliest), arguments.to.value_or(latest),
                          a.interval);
}

QJsonObject coverageJson(const PeriodCoverage& c) {
    QJsonArray missing;
    for (const MissingStretch& m : c.missing)
        missing.append(QJsonObject{{"from", isoTime(m.from)}, {"to", isoTime(m.to)}});
    // QJsonValue has a constructor for qint64. A std::int64_t that is a long, as on 64-bit Linux,
    // would fit several constructors equally well and not compile.
    return {{"from", isoTime(c.from)},
            {"to", isoTime(c.to)},
            {"period_s", qint64(c.periodSeconds())},
            {"covered_s", qint64(c.coveredSeconds)},
            {"missing", missing}};
}

void printAnalysis(const TableAnalysis& a, const RecordTable& table, const AnalysisOptions& options,
                   const PeriodCoverage& coverage, Output& out) {
    const ShownTimes at{table, a.offsetsDiffer()};
    out.line(a.records > 0 ? Texts::tr("记录：%1 条，%2 至 %3，间隔 %4 秒%5")
                                 .arg(a.records)
                                 .arg(at(a.firstRow), at(a.lastRow))
                                 .arg(a.interval)
                                 .arg(a.intervalGuessed ? Texts::tr("（按最常见的间隔）") : QString())
                           : Texts::tr("记录：0 条"));
    // A start of kNoTime is what coverageOf() passes on when --from is missing and no record has a
    // time; there is then no period to show.
    if (coverage.from != RecordTable::kNoTime)
        out.line(Texts::tr("时段：%1 至 %2，%3；%4")
                     .arg(isoTime(coverage.from), isoTime(coverage.to), coveredText(coverage),
                          missingText(coverage)));
    for (const ChannelAnalysis& c : a.channels)
        printChannel(c, at, options.today, out);
    if (a.derived) {
        const ChannelFigures& d = a.derived->dewPointFigures;
        const ChannelFigures& h = a.derived->absoluteHumidityFigures;
        if (d.count > 0)
            out.line(Texts::tr("露点：最低 %1，最高 %2，平均 %3；绝对湿度：最低 %4，最高 %5，平均 %6")
                         .arg(value(d.minimum, QStringLiteral("℃")), value(d.maximum, QStringLiteral("℃")),
                              value(d.mean, QStringLiteral("℃")), value(h.minimum, QStringLiteral("g/m³")),
                              value(h.maximum, QStringLiteral("g/m³")),
                              value(h.mean, QStringLiteral("g/m³"))));
    }
    for (const DayAnalysis& day : a.days) {
        QStringList channels;
        // The two channel lists run in parallel: entry c of a day takes its unit from entry c of
        // the whole analysis, so both must keep the same order and a day must not have more
        // entries.
        for (int c = 0; c < day.channels.size(); ++c) {
            const ChannelFigures& f = day.channels[c];
            if (f.count == 0)
                continue;
            const QString& unit = a.channels[c].unit;
            QString channelText =
                Texts::tr("通道 %1 %2 至 %3，平均 %4")
                    .arg(c + 1)
                    .arg(value(f.minimum, unit), value(f.maximum, unit), value(f.mean, unit));
            if (f.mkt)
                channelText += Texts::tr("，MKT %1").arg(value(*f.mkt, unit));
            // Both sides are added up: 600 s above and 300 s below are shown as 15 minutes.
            // Without any time outside the limits the excursion count is not shown either.
            if (f.timeAbove + f.timeBelow > 0)
                channelText += Texts::tr("，超限 %n 次 %1", nullptr, int(f.excursionCount))
                                   .arg(duration(f.timeAbove + f.timeBelow));
            channels << channelText;
        }
        out.line(Texts::tr("%1：%2").arg(day.date.toString(Qt::ISODate), channels.join(Texts::tr("；"))));
    }
}

// Up to six significant digits and no padding, unlike value(): 2.5 stays "2.5" and does not become
// "2.50".
QString optionalNumber(const std::optional<double>& v) {
    return v ? QString::number(*v) : Texts::tr("不限");
}

// The keys are the same for every profile: a missing limit, date or start is written as null,
// which is what a default-constructed QJsonValue is, so a reader need not test for the key.
QJsonObject profileJson(const ArchivedProfile& a) {
    const ChannelProfile& p = a.profile;
    const auto real = [](const std::optional<double>& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    const auto date = [](const QDate& d) {
        return d.isValid() ? QJsonValue(d.toString(Qt::ISODate)) : QJsonValue();
    };
    return {
        {"set_at", a.setAt.toString(Qt::ISODate)},
        {"valid_from", p.validFrom == RecordTable::kNoTime ? QJsonValue() : QJsonValue(isoTime(p.validFrom))},
        {"place", p.place},
        {"low", real(p.low)},
        {"high", real(p.high)},
        {"alarm_delay_min", p.alarmDelayMinutes},
        {"cumulative", p.cumulative},
        {"offset", p.calibration.offset},
        {"gain", p.calibration.gain},
        {"certificate", p.calibration.certificate},
        {"calibrated", date(p.calibration.calibrated)},
        {"due", date(p.calibration.due)}};
}

} // namespace

StepResult reportAnalysis(const RecordTable& table, const QVector<ProfileTimeline>& profiles,
                          std::optional<int> interval, const QString& recorder, const CliArguments& arguments,
                          Output& out, QJsonObject* json) {
    AnalysisOptions options;
    if (arguments.from)
        options.range.from = *arguments.from;
    if (arguments.to)
        options.range.to = *arguments.to;
    options.interval = interval;
    options.activationEnergyK = arguments.activationEnergyK;
    // Read once and carried in options, so the calibration lines name the same day the analysis
    // was given, even if midnight passes in between.
    options.today = QDate::currentDate();
    const TableAnalysis analysis = analyseTable(table, profiles, options);
    const PeriodCoverage coverage = coverageOf(table, analysis, arguments);
    if (json) {
        *json = analysisJson(analysis, table, recorder, options);
        // Has to follow the assignment above, which replaces the whole object and would drop a key
        // inserted earlier.
        if (coverage.from != RecordTable::kNoTime)
            json->insert("coverage", coverageJson(coverage));
    } else {
        printAnalysis(analysis, table, options, coverage, out);
    }
    // Judged last, so the report is already printed or filled in when the alarm status is
    // returned. Channels count from 0 inside and from 1 for the user: alarms on 0 and 1 are named
    // as "1、2".
    if (arguments.failOnAlarm && analysis.anyAlarm()) {
        QStringList channels;
        for (const ChannelAnalysis& c : analysis.channels) {
            if (c.alarm.raised)
                channels << QString::number(c.channel + 1);
        }
        return {ExitStatus::Alarm, Texts::tr("通道 %1 报警").arg(channels.join(Texts::tr("、")))};
    }
    return {};
}

StepResult runAnalyse(const CliArguments& arguments, const QString& programDir, Output& out) {
    ArchivedRange read;
    if (StepResult r = readArchivedRange(arguments, programDir, WithProfiles::Yes, &read); !r.ok())
        return r;
    const ArchiveRange& range = read.range;
    const ArchiveProfiles& profiles = read.profiles;
    QJsonObject json;
    StepResult result = reportAnalysis(range.table, profiles.timelines(), std::nullopt, arguments.recorder,
                                       arguments, out, out.json() ? &json : nullptr);
    // Written even when result is an alarm, and before it is returned, so a script gets both the
    // object and the status.
    if (out.json())
        out.object(json);
    return result;
}

StepResult runProfile(const CliArguments& arguments, const QString& programDir, Output& out) {
    std::optional<ArchiveLocation> location;
    if (StepResult r = archiveLocation(arguments, programDir, &location); !r.ok())
        return r;
    Archive archive(*location);
    if (StepResult r = checkArchivedRecorder(archive, arguments.recorder, Known::ByRecordsOrRegister);
        !r.ok())
        return r;
    // Read before the change, so that an archive whose profiles cannot be read is refused with
    // nothing stored. Without a change this is also what is listed.
    const ArchiveProfiles existing = archive.profiles(arguments.recorder);
    if (!existing.ok)
        return {ExitStatus::Failure, Texts::tr("无法读取通道设置：%1").arg(existing.error)};
    ArchiveProfiles shown = existing;
    if (arguments.setsProfile()) {
        // The channel is 1 or 2 on the command line and 0 or 1 in the archive. The time of setting
        // is passed on in UTC and turned into local time only for the text lines below.
        ProfileStore stored =
            storeProfileChange(archive, arguments.recorder, arguments.channel - 1, arguments.profile,
                               QDateTime::currentDateTimeUtc(), arguments.reason);
        if (!stored.ok)
            return {ExitStatus::Failure, stored.error};
        shown = std::move(stored.after);
    }
    QVector<ArchivedProfile> channel;
    for (const ArchivedProfile& p : shown.history) {
        if (p.channel == arguments.channel - 1)
            channel.append(p);
    }
    if (out.json()) {
        QJsonArray list;
        for (const ArchivedProfile& p : channel)
            list.append(profileJson(p));
        out.object({{"recorder", arguments.recorder}, {"channel", arguments.channel}, {"profiles", list}});
        return {};
    }
    if (channel.isEmpty())
        out.line(Texts::tr("记录仪“%1”通道 %2：没有通道设置")
                     .arg(arguments.recorder, QString::number(arguments.channel)));
    for (const ArchivedProfile& a : channel) {
        const ChannelProfile& p = a.profile;
        // One arg() over every inserted text: the place and the certificate are the operator's.
        QString line =
            Texts::tr("%1 设：%2，%3，下限 %4，上限 %5，延时 %6 分钟，%7")
                .arg(a.setAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                     p.validFrom == RecordTable::kNoTime ? Texts::tr("对全部记录")
                                                         : Texts::tr("自 %1 起").arg(minutes(p.validFrom)),
                     p.place.isEmpty() ? Texts::tr("未填测点") : p.place, optionalNumber(p.low),
                     optionalNumber(p.high), QString::number(p.alarmDelayMinutes),
                     p.cumulative ? Texts::tr("累计报警") : Texts::tr("单次报警"));
        // A calibration that changes no value is still shown when it has a certificate.
        // QString::number() writes its own minus, so only the plus is added by hand: 0.5 gives
        // "+0.5" and -0.3 gives "-0.3".
        if (p.calibration.changesValues() || !p.calibration.certificate.isEmpty())
            line += Texts::tr("，校准 ×%1 %2%3，证书 %4，校准 %5，到期 %6")
                        .arg(QString::number(p.calibration.gain),
                             p.calibration.offset >= 0 ? QStringLiteral("+") : QString(),
                             QString::number(p.calibration.offset), p.calibration.certificate,
                             p.calibration.calibrated.toString(Qt::ISODate),
                             p.calibration.due.toString(Qt::ISODate));
        out.line(line);
    }
    return {};
}

namespace {
QList<QCommandLineOption> analyseOptions() {
    return {option::archive(), option::archiveSet(),  option::archivedRecorder(), option::from(),
            option::to(),      option::failOnAlarm(), option::activation()};
}

// The first reason ends the reading, so analysisOptions() is not asked after a bad time range.
// positional holds at least the subcommand's name: parseArguments() refuses an empty list before
// it calls a reader.
QString readAnalyseOptions(const QCommandLineParser& parser, const QStringList& positional, CliArguments* a) {
    if (QString reason = recordArchiveOptions(parser, a); !reason.isEmpty())
        return reason;
    if (QString reason = offlineOptions(parser, positional.first(), *a); !reason.isEmpty())
        return reason;
    QString reason;
    if (timeRangeOptions(parser, a, &reason))
        analysisOptions(parser, a, &reason);
    return reason;
}

QList<QCommandLineOption> profileOptions() {
    return {
        option::archive(),
        option::archiveSet(),
        option::archivedRecorder(),
        {"channel", ArgumentTexts::tr("通道：1 或 2。"), "N"},
        {"place", ArgumentTexts::tr("测点位置，如“冷库 2 号 上层”。"), "TEXT"},
        {"low", ArgumentTexts::tr("下限；none 取消。"), "X"},
        {"high", ArgumentTexts::tr("上限；none 取消。"), "X"},
        {"delay", ArgumentTexts::tr("报警延时（分钟）。"), "MIN"},
        {"cumulative", ArgumentTexts::tr("累计报警：超限时间合计达到延时即报警。")},
        {"single", ArgumentTexts::tr("单次报警：一次超限持续达到延时才报警。")},
        {"offset", ArgumentTexts::tr("校准偏移量，加在读数上。"), "X"},
        {"gain", ArgumentTexts::tr("校准增益，读数先乘以它（默认 1）。"), "X"},
        {"certificate", ArgumentTexts::tr("校准证书编号。"), "TEXT"},
        {"calibrated", ArgumentTexts::tr("校准日期 yyyy-MM-dd。"), "DATE"},
        {"due", ArgumentTexts::tr("校准到期日 yyyy-MM-dd。"), "DATE"},
        {"valid-from", ArgumentTexts::tr("从该记录仪时间起生效；不给时对全部记录生效。"), "TIME"},
        {"reason", ArgumentTexts::tr("更改的原因，记入审计记录。"), "TEXT"},
    };
}

// The profile change the options ask for.
bool profileChange(const QCommandLineParser& parser, CliArguments* a, QString* reason) {
    qint64 v = 0;
    // Asked for even when profiles are only listed, as runProfile() shows a single channel.
    if (!parser.isSet("channel")) {
        *reason = ArgumentTexts::tr("profile 需要 --channel 1 或 2");
        return false;
    }
    if (!wholeNumber(parser, "channel", 1, 2, &v, reason))
        return false;
    a->channel = int(v);
    if (parser.isSet("place"))
        a->profile.place = parser.value("place").trimmed();
    for (const char* option : {"low", "high"}) {
        if (!parser.isSet(option))
            continue;
        // The profile's limits have two levels of optional: the outer one tells that the option
        // was given, the inner one is empty for "none". Assigning limit sets the outer one in
        // either case, so "--low none" asks for the limit to be removed, while leaving --low out
        // asks for nothing.
        std::optional<double> limit;
        if (!realNumber(QLatin1String(option), parser.value(option), true, &limit, reason))
            return false;
        (QLatin1String(option) == u"low" ? a->profile.low : a->profile.high) = limit;
    }
    // The first pair asks whether both options were given, the second whether both hold a number.
    // "--low 8 --high 2" is refused, equal limits pass, and "--low 8 --high none" is not compared.
    if (a->profile.low && a->profile.high && *a->profile.low && *a->profile.high &&
        **a->profile.low > **a->profile.high) {
        *reason = ArgumentTexts::tr("--low 大于 --high");
        return false;
    }
    if (parser.isSet("delay")) {
        if (!wholeNumber(parser, "delay", 0, kMaxAlarmDelayMinutes, &v, reason))
            return false;
        a->profile.delayMinutes = int(v);
    }
    if (parser.isSet("cumulative") && parser.isSet("single")) {
        *reason = ArgumentTexts::tr("--cumulative 和 --single 只能选一个");
        return false;
    }
    // With neither switch the field is left as it was, which is different from --single: that sets
    // it to false.
    if (parser.isSet("cumulative") || parser.isSet("single"))
        a->profile.cumulative = parser.isSet("cumulative");
    for (const char* option : {"offset", "gain"}) {
        if (!parser.isSet(option))
            continue;
        std::optional<double> x;
        if (!realNumber(QLatin1String(option), parser.value(option), false, &x, reason))
            return false;
        (QLatin1String(option) == u"offset" ? a->profile.offset : a->profile.gain) = x;
    }
    // Written as a negation so that NaN, for which the comparison is false, is refused along with
    // 0 and negative gains.
    if (a->profile.gain && !(*a->profile.gain > 0)) {
        *reason = ArgumentTexts::tr("--gain 应大于 0");
        return false;
    }
    if (parser.isSet("certificate"))
        a->profile.certificate = parser.value("certificate").trimmed();
    for (const char* option : {"calibrated", "due"}) {
        if (!parser.isSet(option))
            continue;
        // fromString() gives an invalid date for text in another form and also for a day that does
        // not exist, such as 30 February, so one test covers both.
        const QDate date = QDate::fromString(parser.value(option).trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid()) {
            *reason = ArgumentTexts::tr("--%1 “%2”应为 yyyy-MM-dd")
                          .arg(QLatin1String(option), parser.value(option));
            return false;
        }
        (QLatin1String(option) == u"due" ? a->profile.due : a->profile.calibrated) = date;
    }
    if (parser.isSet("valid-from")) {
        const auto time = recorderTimeOption(parser.value("valid-from"), false);
        if (!time) {
            *reason = ArgumentTexts::tr("--valid-from “%1”应为 yyyy-MM-dd 或 \"yyyy-MM-dd HH:mm:ss\"")
                          .arg(parser.value("valid-from"));
            return false;
        }
        a->profile.validFrom = *time;
    }
    return true;
}

QString readProfileOptions(const QCommandLineParser& parser, const QStringList& positional, CliArguments* a) {
    a->reason = parser.value("reason").trimmed();
    if (QString reason = recordArchiveOptions(parser, a); !reason.isEmpty())
        return reason;
    if (QString reason = offlineOptions(parser, positional.first(), *a); !reason.isEmpty())
        return reason;
    QString reason;
    // The result is not looked at: a refusal is told by the text in reason, which stays empty when
    // the change is accepted.
    profileChange(parser, a, &reason);
    return reason;
}
} // namespace

const SubcommandOptions& analyseSubcommand() {
    // Built at the first call and kept to the end of the program, as subcommands() stores its
    // address. The fields go by position: false means no serial options, and 1 allows a single
    // positional argument, the subcommand's name itself.
    static const SubcommandOptions declared{
        CliArguments::Command::Analyse,
        "analyse",
        QT_TRANSLATE_NOOP("kt::CliArguments",
                          "按通道设置判断档案中一段时间的记录：统计、超限、MKT、每日数据、露点（不用串口）"),
        false,
        1,
        analyseOptions,
        readAnalyseOptions};
    return declared;
}

const SubcommandOptions& profileSubcommand() {
    // The summary is only marked for translation here; toolDescription() and describeSubcommand()
    // translate it when they show it. profileOptions is called for both passes of
    // parseArguments(), readProfileOptions only once the second has succeeded.
    static const SubcommandOptions declared{
        CliArguments::Command::Profile,
        "profile",
        QT_TRANSLATE_NOOP("kt::CliArguments", "设置或列出一个通道的测点、限值、报警和校准（不用串口）"),
        false,
        1,
        profileOptions,
        readProfileOptions};
    return declared;
}

} // namespace kt
