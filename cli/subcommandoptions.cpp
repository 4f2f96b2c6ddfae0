/*
 * Builds the options that several subcommands share and turns their text into checked fields of
 * CliArguments. Readers that return bool put the usage error into *reason, while those that return
 * a QString give the error itself, empty when all is well. Order matters between them:
 * offlineOptions tests fields that archiveChoice and recordArchiveOptions have stored, and
 * recordArchiveOptions in turn tests output file names that its caller must already have filled
 * in.
 */
#include "cli/subcommandoptions.h"

#include "archive/archivesettings.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace kt {

namespace option {
QCommandLineOption archive() {
    return {"archive", ArgumentTexts::tr("SQLite 档案文件（不存在时新建）。"), "FILE"};
}
// Has no value name, so it is a plain flag, whereas --archive expects a file after it.
QCommandLineOption archiveSet() {
    return {"archive-set",
            ArgumentTexts::tr("使用程序目录中 archive.set 指定的档案（PostgreSQL 或 archive.sqlite）。")};
}
QCommandLineOption csv() {
    return {"csv", ArgumentTexts::tr("把记录写入该 CSV 文件（UTF-8）；- 为标准输出，结果行则写到标准错误。"),
            "FILE"};
}
QCommandLineOption from() {
    return {"from",
            ArgumentTexts::tr("起始时间（记录仪时间）：yyyy-MM-dd 或 \"yyyy-MM-dd HH:mm:ss\"；默认最早。"),
            "TIME"};
}
QCommandLineOption to() {
    return {"to", ArgumentTexts::tr("结束时间，含；只给日期时到当天结束；默认最晚。"), "TIME"};
}
QCommandLineOption failOnAlarm() {
    return {"fail-on-alarm", ArgumentTexts::tr("有通道报警时以退出码 6 结束。")};
}
// The last argument is the parser's default value, so analysisOptions gets a number to parse even
// when the option was not given.
QCommandLineOption activation() {
    return {"mkt-dh-r", ArgumentTexts::tr("平均动力学温度的 ΔH/R（K），默认 10000。"), "K", "10000"};
}
QCommandLineOption types() {
    return {"types",
            ArgumentTexts::tr("两个通道的测量类型代码，如 1,2；默认取 ModSet.set（给出 --station 时也是）。"),
            "T1,T2"};
}
QCommandLineOption archivedRecorder() {
    return {"recorder", ArgumentTexts::tr("记录仪的名称（与存入档案时相同，如“COM1-2号站”）。"), "NAME"};
}
} // namespace option

// Tries the date alone first; text with a time after the date fails that parse and goes on to the
// longer formats. As the end of a range, 2024-05-01 becomes 23:59:59, or 1714607999; as the start
// it is 1714521600.
std::optional<std::int64_t> recorderTimeOption(const QString& text, bool endOfRange) {
    const QString t = text.trimmed();
    const QDate date = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        return QDateTime(date, endOfRange ? QTime(23, 59, 59) : QTime(0, 0), QTimeZone::utc())
            .toSecsSinceEpoch();
    // endOfRange has no effect on these: a time without seconds means second 0, also for --to.
    for (const char* format :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm"}) {
        QDateTime time = QDateTime::fromString(t, QLatin1String(format));
        if (time.isValid()) {
            // The text was parsed as local time. This keeps its digits and changes only the zone;
            // without it the result would be shifted by this computer's offset, and 08:00 at UTC+8
            // would count as 00:00.
            time.setTimeZone(QTimeZone::utc());
            return time.toSecsSinceEpoch();
        }
    }
    return std::nullopt;
}

// Both limits are inclusive, and *value is written only on success. Empty text, a fraction or a
// number too large for 64 bits fails the conversion and gets the same message as a value out of
// range.
bool wholeNumber(const QCommandLineParser& parser, const QString& option, qint64 lowest, qint64 highest,
                 qint64* value, QString* reason) {
    const QString text = parser.value(option);
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < lowest || v > highest) {
        *reason = ArgumentTexts::tr("--%1 “%2”应为%3到%4的整数")
                      .arg(option, text, QString::number(lowest), QString::number(highest));
        return false;
    }
    *value = v;
    return true;
}

bool realNumber(const QString& option, const QString& text, bool noneAllowed, std::optional<double>* value,
                QString* reason) {
    // Success with an empty *value: the caller has to tell "none" from a number by testing the
    // optional.
    if (noneAllowed && text.trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        *value = std::nullopt;
        return true;
    }
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        *reason = noneAllowed ? ArgumentTexts::tr("--%1 “%2”应为数值或 none").arg(option, text)
                              : ArgumentTexts::tr("--%1 “%2”应为数值").arg(option, text);
        return false;
    }
    *value = v;
    return true;
}

// An option that was not given leaves its field untouched, so that end of the range stays open.
bool timeRangeOptions(const QCommandLineParser& parser, CliArguments* a, QString* reason) {
    for (const char* option : {"from", "to"}) {
        if (!parser.isSet(option))
            continue;
        const auto time = recorderTimeOption(parser.value(option), QLatin1String(option) == u"to");
        if (!time) {
            *reason = ArgumentTexts::tr("--%1 “%2”应为 yyyy-MM-dd 或 \"yyyy-MM-dd HH:mm:ss\"")
                          .arg(QLatin1String(option), parser.value(option));
            return false;
        }
        (QLatin1String(option) == u"to" ? a->to : a->from) = *time;
    }
    // Equal ends are allowed. The same date for both gives 00:00:00 to 23:59:59, one whole day.
    if (a->from && a->to && *a->from > *a->to) {
        *reason = ArgumentTexts::tr("--from 晚于 --to");
        return false;
    }
    return true;
}

bool typesOption(const QCommandLineParser& parser, CliArguments* a, QString* reason) {
    if (!parser.isSet("types"))
        return true;
    const QStringList codes = parser.value("types").split(u',');
    bool ok0 = false;
    bool ok1 = false;
    // value() yields an empty string for a missing index, and its conversion fails, so "1" is
    // rejected without reading past the list. "1,2,3" converts but fails the size test, and
    // "1,300" the upper limit.
    const int t0 = codes.value(0).toInt(&ok0);
    const int t1 = codes.value(1).toInt(&ok1);
    if (codes.size() != 2 || !ok0 || !ok1 || t0 < 0 || t1 < 0 || t0 > 255 || t1 > 255) {
        *reason = ArgumentTexts::tr("--types “%1”应为两个测量类型代码，如 1,2").arg(parser.value("types"));
        return false;
    }
    a->types = std::pair(t0, t1);
    return true;
}

// At 300 K the upper limit gives exp(−166.7), about 4e-73, which a double still holds with full
// precision.
constexpr double kMinActivationEnergyK = 1000;
constexpr double kMaxActivationEnergyK = 50000;

bool analysisOptions(const QCommandLineParser& parser, CliArguments* a, QString* reason) {
    // For report the flag stays false and the parser is not asked about the option.
    a->failOnAlarm = a->command != CliArguments::Command::Report && parser.isSet("fail-on-alarm");
    std::optional<double> k;
    // "none" is not allowed here, so k holds a number whenever this succeeds and can be
    // dereferenced below.
    if (!realNumber("mkt-dh-r", parser.value("mkt-dh-r"), false, &k, reason))
        return false;
    // Beyond these the sum of exp(−(ΔH/R)/T) leaves the range of a double (0 or 1 for every reading), and the
    // MKT comes out infinite or not a number; published activation energies lie well inside.
    if (!(*k >= kMinActivationEnergyK && *k <= kMaxActivationEnergyK)) {
        *reason = ArgumentTexts::tr("--mkt-dh-r 应在 %1 到 %2 K 之间")
                      .arg(QString::number(kMinActivationEnergyK), QString::number(kMaxActivationEnergyK));
        return false;
    }
    a->activationEnergyK = *k;
    return true;
}

// Naming no archive passes here; the subcommands that need one check for it themselves.
QString archiveChoice(const QCommandLineParser& parser, CliArguments* a) {
    a->archiveFile = parser.value("archive");
    a->archiveSet = parser.isSet("archive-set");
    if (!a->archiveFile.isEmpty() && a->archiveSet)
        return ArgumentTexts::tr("--archive 和 --archive-set 只能选一个");
    return {};
}

QString recordArchiveOptions(const QCommandLineParser& parser, CliArguments* a) {
    a->recorder = cleanRecorderName(parser.value("recorder"));
    if (QString reason = archiveChoice(parser, a); !reason.isEmpty())
        return reason;
    if (a->csvFile == u"-" && a->rawFile == u"-")
        return ArgumentTexts::tr("--csv 和 --raw 不能都写到标准输出（-）");
    if (a->xlsxFile == u"-")
        return ArgumentTexts::tr("--xlsx 需要文件名：EXCEL数据表不能写到标准输出");
    // isSet separates a name that is empty after cleaning, an error, from an option left out,
    // which offlineOptions judges where a recorder is required.
    if (parser.isSet("recorder") && a->recorder.isEmpty())
        return ArgumentTexts::tr("--recorder 需要记录仪的名称");
    return {};
}

QString offlineOptions(const QCommandLineParser& parser, const QString& name, const CliArguments& a) {
    if (a.archiveFile.isEmpty() && !a.archiveSet)
        return ArgumentTexts::tr("%1 需要 --archive FILE 或 --archive-set").arg(name);
    // Asks the parser rather than the fields, so an option counts as soon as it was given,
    // whatever its value.
    if (!a.reportId.isEmpty() && (parser.isSet("recorder") || parser.isSet("from") || parser.isSet("to")))
        return ArgumentTexts::tr("--report 不与 --recorder、--from、--to 同用：报告已定下它的记录");
    if (a.recorder.isEmpty() && a.reportId.isEmpty())
        return ArgumentTexts::tr("%1 需要 --recorder NAME").arg(name);
    return {};
}

} // namespace kt
