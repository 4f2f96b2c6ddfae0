#include "cli/arguments.h"

#include "archive/archive.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QSerialPortInfo>
#include <QTimeZone>

#include <array>
#include <cmath>
#include <limits>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::CliArguments)
};

struct Subcommand {
    CliArguments::Command command;
    const char* name;
    const char* summary;
};

const std::array<Subcommand, 13> kSubcommands{{
    {CliArguments::Command::Info, "info",
     QT_TRANSLATE_NOOP("kt::CliArguments", "记录条数、指针、页数、记录间隔、记录仪时钟及其与本机的偏差")},
    {CliArguments::Command::Download, "download",
     QT_TRANSLATE_NOOP("kt::CliArguments",
                       "读取全部记录，解码，检查，存入档案，写出 CSV、EXCEL 数据表和原始数据")},
    {CliArguments::Command::Clock, "clock",
     QT_TRANSLATE_NOOP("kt::CliArguments",
                       "读记录仪时钟；--sync 在偏差超过 --max-offset 秒时按本机时间校准")},
    {CliArguments::Command::Live, "live", QT_TRANSLATE_NOOP("kt::CliArguments", "实时采集，每次读数一行")},
    {CliArguments::Command::Export, "export",
     QT_TRANSLATE_NOOP("kt::CliArguments", "把档案中一台记录仪一段时间的记录写入 CSV 文件（不用串口）")},
    {CliArguments::Command::Analyse, "analyse",
     QT_TRANSLATE_NOOP("kt::CliArguments",
                       "按通道设置判断档案中一段时间的记录：统计、超限、MKT、每日数据、露点（不用串口）")},
    {CliArguments::Command::Profile, "profile",
     QT_TRANSLATE_NOOP("kt::CliArguments", "设置或列出一个通道的测点、限值、报警和校准（不用串口）")},
    {CliArguments::Command::Audit, "audit",
     QT_TRANSLATE_NOOP("kt::CliArguments", "列出档案的审计记录；--verify 核对其摘要链（不用串口）")},
    {CliArguments::Command::Report, "report",
     QT_TRANSLATE_NOOP("kt::CliArguments", "把档案中一段时间的记录及其判断写成 PDF 报告（不用串口）")},
    {CliArguments::Command::Scan, "scan",
     QT_TRANSLATE_NOOP("kt::CliArguments", "扫描站号：列出线路上应答的记录仪；--add 把它们登记到档案")},
    {CliArguments::Command::Sign, "sign",
     QT_TRANSLATE_NOOP("kt::CliArguments",
                       "以账户签署档案中的一份报告（编写、审核或批准），每次签署都要输入密码（不用串口）")},
    {CliArguments::Command::VerifyReport, "verify-report",
     QT_TRANSLATE_NOOP("kt::CliArguments",
                       "核对 PDF 报告：按档案重新计算其记录摘要，相同时退出码 0，不同时 7（不用串口）")},
    {CliArguments::Command::Status, "status",
     QT_TRANSLATE_NOOP(
         "kt::CliArguments",
         "采集服务 kt3650d 及其记录仪的状态：联系、当前值、存储占用、时钟偏差、下载（不用串口）")},
}};

const Subcommand* subcommandNamed(const QString& name) {
    for (const Subcommand& s : kSubcommands) {
        if (name == QLatin1String(s.name))
            return &s;
    }
    return nullptr;
}

// The subcommands that talk to a recorder; the others work on the archive alone and take no line options.
bool usesSerialLine(CliArguments::Command command) {
    switch (command) {
    case CliArguments::Command::Info:
    case CliArguments::Command::Download:
    case CliArguments::Command::Clock:
    case CliArguments::Command::Live:
    case CliArguments::Command::Scan:
        return true;
    default:
        return false;
    }
}

// The options every subcommand takes, with those of the serial line when it uses one.
void addCommonOptions(QCommandLineParser& parser, bool serialLine = true) {
    if (serialLine)
        parser.addOptions({
            {"port",
             Texts::tr("串口：设备路径（/dev/ttyUSB0）或 COMn（经 ports.set 对应设备）。默认取 comm.set。"),
             "PORT"},
            {"baud", Texts::tr("波特率：串口的标准速率（如 9600、19200、38400、115200）。默认取 comm.set。"),
             "RATE"},
            {"station", Texts::tr("设备地址（站号）1-250。默认取 ModSet.set。"), "N"},
        });
    parser.addOptions({
        {"dir",
         Texts::tr("程序目录，其中的 comm.set、ModSet.set、ports.set 给出默认值，page.txt 也写在这里。"
                   "默认与 kt3650 相同：kt3650ctl 所在目录，安装后为用户数据目录 ~/.local/share/kt3650。"),
         "DIR"},
        {"json", Texts::tr("以 JSON 输出（live 为每行一个 JSON 对象）。")},
        {"verbose", Texts::tr("在标准错误上输出 kt.* 日志的详细信息。")},
        {"lang",
         Texts::tr("输出的语言：zh 或 en。默认按 LC_ALL、LC_MESSAGES、LANG：英文环境为 en，否则 zh。"),
         "zh|en"},
    });
    parser.addHelpOption();
    parser.addVersionOption();
}

QList<QCommandLineOption> subcommandOptions(CliArguments::Command command) {
    const QCommandLineOption archive{"archive", Texts::tr("SQLite 档案文件（不存在时新建）。"), "FILE"};
    const QCommandLineOption archiveSet{
        "archive-set", Texts::tr("使用程序目录中 archive.set 指定的档案（PostgreSQL 或 archive.sqlite）。")};
    const QCommandLineOption csv{
        "csv", Texts::tr("把记录写入该 CSV 文件（UTF-8）；- 为标准输出，结果行则写到标准错误。"), "FILE"};
    const QCommandLineOption from{
        "from", Texts::tr("起始时间（记录仪时间）：yyyy-MM-dd 或 \"yyyy-MM-dd HH:mm:ss\"；默认最早。"),
        "TIME"};
    const QCommandLineOption to{"to", Texts::tr("结束时间，含；只给日期时到当天结束；默认最晚。"), "TIME"};
    const QCommandLineOption failOnAlarm{"fail-on-alarm", Texts::tr("有通道报警时以退出码 6 结束。")};
    const QCommandLineOption activation{"mkt-dh-r", Texts::tr("平均动力学温度的 ΔH/R（K），默认 10000。"),
                                        "K", "10000"};
    const QCommandLineOption types{
        "types", Texts::tr("两个通道的测量类型代码，如 1,2；默认取 ModSet.set（给出 --station 时也是）。"),
        "T1,T2"};
    switch (command) {
    case CliArguments::Command::Clock:
        return {
            {"sync", Texts::tr("偏差超过 --max-offset 时，把本机时间写入记录仪并读回核对。")},
            {"max-offset", Texts::tr("允许的偏差（秒），默认 2。"), "SECONDS", "2"},
            {"archive", Texts::tr("校准时把“写时钟”记入该 SQLite 档案的审计记录。"), "FILE"},
            {"archive-set", Texts::tr("校准时把“写时钟”记入 archive.set 指定档案的审计记录。")},
            {"recorder", Texts::tr("审计记录中记录仪的名称；默认取 recorders.set 中该串口和站号的名称。"),
             "NAME"},
        };
    case CliArguments::Command::Live:
        return {
            {"count", Texts::tr("读数次数，默认 0：直到 Ctrl+C 或 SIGTERM。"), "N", "0"},
            {"interval", Texts::tr("两次读数开始之间的毫秒数，默认 1000。"), "MS", "1000"},
            types,
        };
    case CliArguments::Command::Download:
        return {
            archive,
            archiveSet,
            {"recorder",
             Texts::tr("存入档案时记录仪的名称；默认取 recorders.set 中该串口和站号的名称，或“COM1-2号站”。"),
             "NAME"},
            csv,
            {"xlsx", Texts::tr("把解码后的记录写入该 EXCEL 数据表（与“处理并导出EXCEL”相同）。"), "FILE"},
            {"raw", Texts::tr("把原始数据文本（与“数据源”区相同）写入该文件；- 为标准输出。"), "FILE"},
            {"analyse", Texts::tr("下载后按档案中的通道设置判断记录（超限、报警、MKT）。")},
            failOnAlarm,
            activation,
            {"all", Texts::tr("依次下载档案中登记的全部记录仪（不同串口的同时进行），每台一行结果。")},
            types,
        };
    case CliArguments::Command::Scan:
        return {
            {"from", Texts::tr("第一个站号，默认 1。"), "N", "1"},
            {"to", Texts::tr("最后一个站号，默认 247。"), "N", "247"},
            {"add", Texts::tr("把应答的记录仪登记到档案（--archive 或 --archive-set）。")},
            archive,
            archiveSet,
        };
    case CliArguments::Command::Export:
        return {
            archive,
            archiveSet,
            {"recorder", Texts::tr("记录仪的名称（与存入档案时相同，如“COM1-2号站”）。"), "NAME"},
            from,
            to,
            csv,
        };
    case CliArguments::Command::Audit:
        return {
            archive,
            {"archive-set", Texts::tr("使用程序目录中 archive.set 指定的档案（默认）。")},
            {"recorder", Texts::tr("只列出该记录仪的条目。"), "NAME"},
            {"user", Texts::tr("只列出该用户的条目。"), "NAME"},
            {"kind", Texts::tr("只列出该类事件（如 clock.write、records.store、login）。"), "KIND"},
            {"from", Texts::tr("起始时间（UTC）：yyyy-MM-dd 或 \"yyyy-MM-dd HH:mm:ss\"。"), "TIME"},
            {"to", Texts::tr("结束时间（UTC），含；只给日期时到当天结束。"), "TIME"},
            {"verify", Texts::tr("核对全部条目的摘要链：完整时退出码 0，断开时 7 并指出第一条断开的条目。")},
            {"pdf",
             Texts::tr(
                 "把列出的条目写入该 PDF 文件，连同整个摘要链的核对结果；摘要链断开时仍写入，退出码 7。"),
             "FILE"},
        };
    case CliArguments::Command::Analyse:
        return {
            archive,
            archiveSet,
            {"recorder", Texts::tr("记录仪的名称（与存入档案时相同，如“COM1-2号站”）。"), "NAME"},
            from,
            to,
            failOnAlarm,
            activation,
        };
    case CliArguments::Command::Report:
        return {
            archive,
            archiveSet,
            {"recorder", Texts::tr("记录仪的名称（与存入档案时相同，如“COM1-2号站”）。"), "NAME"},
            from,
            to,
            activation,
            {"pdf", Texts::tr("把报告写入该 PDF 文件。"), "FILE"},
            {"appendix", Texts::tr("在报告最后附上全部读数。")},
            {"report", Texts::tr("再次生成档案中的这份报告（报告编号），连同它的签名；不用 --recorder。"),
             "ID"},
        };
    case CliArguments::Command::Sign:
        return {
            archive,
            archiveSet,
            {"report", Texts::tr("要签署的报告编号。"), "ID"},
            {"meaning", Texts::tr("签名的含义：编写、审核或批准。"), "MEANING"},
            {"user", Texts::tr("签署的账户（login.set 中的用户名）；密码从终端（不回显）或标准输入读取。"),
             "NAME"},
            {"full-name", Texts::tr("签名上的姓名；默认取 fullnames.set 中该账户的姓名。"), "NAME"},
        };
    case CliArguments::Command::VerifyReport:
    case CliArguments::Command::Status:
        return {archive, archiveSet};
    case CliArguments::Command::Profile:
        return {
            archive,
            archiveSet,
            {"recorder", Texts::tr("记录仪的名称（与存入档案时相同，如“COM1-2号站”）。"), "NAME"},
            {"channel", Texts::tr("通道：1 或 2。"), "N"},
            {"place", Texts::tr("测点位置，如“冷库 2 号 上层”。"), "TEXT"},
            {"low", Texts::tr("下限；none 取消。"), "X"},
            {"high", Texts::tr("上限；none 取消。"), "X"},
            {"delay", Texts::tr("报警延时（分钟）。"), "MIN"},
            {"cumulative", Texts::tr("累计报警：超限时间合计达到延时即报警。")},
            {"single", Texts::tr("单次报警：一次超限持续达到延时才报警。")},
            {"offset", Texts::tr("校准偏移量，加在读数上。"), "X"},
            {"gain", Texts::tr("校准增益，读数先乘以它（默认 1）。"), "X"},
            {"certificate", Texts::tr("校准证书编号。"), "TEXT"},
            {"calibrated", Texts::tr("校准日期 yyyy-MM-dd。"), "DATE"},
            {"due", Texts::tr("校准到期日 yyyy-MM-dd。"), "DATE"},
            {"valid-from", Texts::tr("从该记录仪时间起生效；不给时对全部记录生效。"), "TIME"},
            {"reason", Texts::tr("更改的原因，记入审计记录。"), "TEXT"},
        };
    case CliArguments::Command::Info:
        break;
    }
    return {};
}

void addSubcommandOptions(QCommandLineParser& parser, CliArguments::Command command) {
    parser.addOptions(subcommandOptions(command));
}

void addAllOptions(QCommandLineParser& parser) {
    addCommonOptions(parser);
    QStringList names;
    for (const Subcommand& s : kSubcommands) {
        for (const QCommandLineOption& option : subcommandOptions(s.command)) {
            if (names.contains(option.names().constFirst()))
                continue;
            names << option.names();
            parser.addOption(option);
        }
    }
}

QString toolDescription() {
    QString text = Texts::tr("KT3650 温湿度记录仪命令行工具：无人值守的下载、校时和实时采集。\n\n子命令：\n");
    for (const Subcommand& s : kSubcommands)
        text += QStringLiteral("  %1  %2\n").arg(QLatin1String(s.name), -9).arg(Texts::tr(s.summary));
    text +=
        Texts::tr("\n“kt3650ctl 子命令 --help”列出该子命令的选项。\n"
                  "退出码：0 成功，1 其他失败，2 用法错误，3 串口无法打开，4 记录仪无应答，5 下载未通过检查，"
                  "6 有通道报警（--fail-on-alarm），7 审计记录或报告的记录被改动。");
    return text;
}

void describeTool(QCommandLineParser& parser) {
    parser.setApplicationDescription(toolDescription());
    parser.addPositionalArgument("subcommand",
                                 Texts::tr("info、download、clock、live、export、analyse、report、profile、au"
                                           "dit、scan、sign 或 verify-report"),
                                 "<subcommand> [options]");
}

void describeSubcommand(QCommandLineParser& parser, const Subcommand& s) {
    parser.setApplicationDescription(Texts::tr(s.summary));
    parser.addPositionalArgument(QLatin1String(s.name), Texts::tr(s.summary), QLatin1String(s.name));
}

// A recorder time as RecordTable counts it: the recorder's wall-clock time read as UTC. A date alone is the
// start of the day, or its last second for the end of a range.
std::optional<std::int64_t> recorderTimeOption(const QString& text, bool endOfRange) {
    const QString t = text.trimmed();
    const QDate date = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        return QDateTime(date, endOfRange ? QTime(23, 59, 59) : QTime(0, 0), QTimeZone::utc())
            .toSecsSinceEpoch();
    for (const char* format :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm"}) {
        QDateTime time = QDateTime::fromString(t, QLatin1String(format));
        if (time.isValid()) {
            time.setTimeZone(QTimeZone::utc());
            return time.toSecsSinceEpoch();
        }
    }
    return std::nullopt;
}

ParsedArguments usageError(const QString& reason) {
    return {ParsedArguments::Kind::UsageError, {}, reason};
}

// A whole number from the option's value, within the range.
bool wholeNumber(const QCommandLineParser& parser, const QString& option, qint64 lowest, qint64 highest,
                 qint64* value, QString* reason) {
    const QString text = parser.value(option);
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < lowest || v > highest) {
        *reason = Texts::tr("--%1 “%2”应为%3到%4的整数")
                      .arg(option, text, QString::number(lowest), QString::number(highest));
        return false;
    }
    *value = v;
    return true;
}

// A real number, or nothing for "none" when allowed.
bool realNumber(const QString& option, const QString& text, bool noneAllowed, std::optional<double>* value,
                QString* reason) {
    if (noneAllowed && text.trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        *value = std::nullopt;
        return true;
    }
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        *reason = noneAllowed ? Texts::tr("--%1 “%2”应为数值或 none").arg(option, text)
                              : Texts::tr("--%1 “%2”应为数值").arg(option, text);
        return false;
    }
    *value = v;
    return true;
}

// --from and --to.
bool timeRangeOptions(const QCommandLineParser& parser, CliArguments* a, QString* reason) {
    for (const char* option : {"from", "to"}) {
        if (!parser.isSet(option))
            continue;
        const auto time = recorderTimeOption(parser.value(option), QLatin1String(option) == u"to");
        if (!time) {
            *reason = Texts::tr("--%1 “%2”应为 yyyy-MM-dd 或 \"yyyy-MM-dd HH:mm:ss\"")
                          .arg(QLatin1String(option), parser.value(option));
            return false;
        }
        (QLatin1String(option) == u"to" ? a->to : a->from) = *time;
    }
    if (a->from && a->to && *a->from > *a->to) {
        *reason = Texts::tr("--from 晚于 --to");
        return false;
    }
    return true;
}

// --types T1,T2: the channels' measurement type codes.
bool typesOption(const QCommandLineParser& parser, CliArguments* a, QString* reason) {
    if (!parser.isSet("types"))
        return true;
    const QStringList codes = parser.value("types").split(u',');
    bool ok0 = false;
    bool ok1 = false;
    const int t0 = codes.value(0).toInt(&ok0);
    const int t1 = codes.value(1).toInt(&ok1);
    if (codes.size() != 2 || !ok0 || !ok1 || t0 < 0 || t1 < 0 || t0 > 255 || t1 > 255) {
        *reason = Texts::tr("--types “%1”应为两个测量类型代码，如 1,2").arg(parser.value("types"));
        return false;
    }
    a->types = std::pair(t0, t1);
    return true;
}

bool analysisOptions(const QCommandLineParser& parser, CliArguments* a, QString* reason) {
    a->failOnAlarm = a->command != CliArguments::Command::Report && parser.isSet("fail-on-alarm");
    std::optional<double> k;
    if (!realNumber("mkt-dh-r", parser.value("mkt-dh-r"), false, &k, reason))
        return false;
    if (!(*k > 0)) {
        *reason = Texts::tr("--mkt-dh-r 应大于 0");
        return false;
    }
    a->activationEnergyK = *k;
    return true;
}

bool profileOptions(const QCommandLineParser& parser, CliArguments* a, QString* reason) {
    qint64 v = 0;
    if (!parser.isSet("channel")) {
        *reason = Texts::tr("profile 需要 --channel 1 或 2");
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
        std::optional<double> limit;
        if (!realNumber(QLatin1String(option), parser.value(option), true, &limit, reason))
            return false;
        (QLatin1String(option) == u"low" ? a->profile.low : a->profile.high) = limit;
    }
    if (a->profile.low && a->profile.high && *a->profile.low && *a->profile.high &&
        **a->profile.low > **a->profile.high) {
        *reason = Texts::tr("--low 大于 --high");
        return false;
    }
    if (parser.isSet("delay")) {
        if (!wholeNumber(parser, "delay", 0, kMaxAlarmDelayMinutes, &v, reason))
            return false;
        a->profile.delayMinutes = int(v);
    }
    if (parser.isSet("cumulative") && parser.isSet("single")) {
        *reason = Texts::tr("--cumulative 和 --single 只能选一个");
        return false;
    }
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
    if (a->profile.gain && !(*a->profile.gain > 0)) {
        *reason = Texts::tr("--gain 应大于 0");
        return false;
    }
    if (parser.isSet("certificate"))
        a->profile.certificate = parser.value("certificate").trimmed();
    for (const char* option : {"calibrated", "due"}) {
        if (!parser.isSet(option))
            continue;
        const QDate date = QDate::fromString(parser.value(option).trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid()) {
            *reason = Texts::tr("--%1 “%2”应为 yyyy-MM-dd").arg(QLatin1String(option), parser.value(option));
            return false;
        }
        (QLatin1String(option) == u"due" ? a->profile.due : a->profile.calibrated) = date;
    }
    if (parser.isSet("valid-from")) {
        const auto time = recorderTimeOption(parser.value("valid-from"), false);
        if (!time) {
            *reason = Texts::tr("--valid-from “%1”应为 yyyy-MM-dd 或 \"yyyy-MM-dd HH:mm:ss\"")
                          .arg(parser.value("valid-from"));
            return false;
        }
        a->profile.validFrom = *time;
    }
    return true;
}

} // namespace

Language cliLanguage(const QStringList& arguments, const QString& lcAll, const QString& lcMessages,
                     const QString& lang) {
    std::optional<Language> chosen;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--lang") && i + 1 < arguments.size())
            chosen = languageFromCode(arguments.at(i + 1));
        else if (argument.startsWith(QLatin1String("--lang=")))
            chosen = languageFromCode(argument.mid(7));
    }
    return chosen.value_or(languageOfEnvironment(lcAll, lcMessages, lang));
}

QString helpText(const QString& subcommand) {
    QCommandLineParser parser;
    const Subcommand* s = subcommandNamed(subcommand);
    if (s) {
        describeSubcommand(parser, *s);
        addSubcommandOptions(parser, s->command);
    } else {
        describeTool(parser);
    }
    addCommonOptions(parser, !s || usesSerialLine(s->command));
    return parser.helpText();
}

ParsedArguments parseArguments(const QStringList& arguments) {
    // First pass: find the subcommand among the options of all subcommands.
    QCommandLineParser any;
    addAllOptions(any);
    if (!any.parse(arguments))
        return usageError(any.errorText());
    const QStringList positional = any.positionalArguments();
    if (positional.isEmpty()) {
        if (any.isSet("version"))
            return {ParsedArguments::Kind::Version, {}, {}};
        if (any.isSet("help"))
            return {ParsedArguments::Kind::Help, {}, helpText({})};
        return usageError(Texts::tr(
            "缺少子命令（info、download、clock、live、export、analyse、report、profile、audit、scan、sign、"
            "verify-report、status）"));
    }
    const Subcommand* subcommand = subcommandNamed(positional.first());
    if (!subcommand)
        return usageError(Texts::tr("未知的子命令“%1”").arg(positional.first()));
    const qsizetype positionals = subcommand->command == CliArguments::Command::VerifyReport ? 2 : 1;
    if (positional.size() > positionals)
        return usageError(Texts::tr("多余的参数“%1”").arg(positional.at(positionals)));

    // Second pass: only the options this subcommand takes.
    QCommandLineParser parser;
    const bool serialLine = usesSerialLine(subcommand->command);
    addCommonOptions(parser, serialLine);
    addSubcommandOptions(parser, subcommand->command);
    describeSubcommand(parser, *subcommand);
    if (!parser.parse(arguments))
        return usageError(Texts::tr("%1（%2 不接受此选项）").arg(parser.errorText(), positional.first()));
    if (parser.isSet("help"))
        return {ParsedArguments::Kind::Help, {}, helpText(positional.first())};
    if (parser.isSet("version"))
        return {ParsedArguments::Kind::Version, {}, {}};

    CliArguments a;
    a.command = subcommand->command;
    if (parser.isSet("lang") && !languageFromCode(parser.value("lang")))
        return usageError(Texts::tr("--lang “%1”应为 zh 或 en").arg(parser.value("lang")));
    a.dir = parser.value("dir");
    a.json = parser.isSet("json");
    a.verbose = parser.isSet("verbose");
    QString reason;
    qint64 v = 0;
    if (serialLine)
        a.port = parser.value("port");
    if (serialLine && parser.isSet("baud")) {
        // The rates a comm.set may hold and the port takes: the serial line's standard ones.
        if (!wholeNumber(parser, "baud", 1, std::numeric_limits<qint32>::max(), &v, &reason))
            return usageError(reason);
        if (!QSerialPortInfo::standardBaudRates().contains(qint32(v)))
            return usageError(
                Texts::tr("--baud “%1”不是串口的标准速率（如 9600、19200、38400、115200）").arg(v));
        a.baud = qint32(v);
    }
    if (serialLine && parser.isSet("station")) {
        if (!wholeNumber(parser, "station", 1, 250, &v, &reason))
            return usageError(reason);
        a.station = int(v);
    }
    if (serialLine && parser.isSet("port") && a.port.trimmed().isEmpty())
        return usageError(Texts::tr("--port 需要设备路径或 COMn"));

    switch (a.command) {
    case CliArguments::Command::Clock:
        a.sync = parser.isSet("sync");
        if (!wholeNumber(parser, "max-offset", 0, 86400, &v, &reason))
            return usageError(reason);
        a.maxOffsetSeconds = int(v);
        a.archiveFile = parser.value("archive");
        a.archiveSet = parser.isSet("archive-set");
        a.recorder = parser.value("recorder").trimmed();
        if (!a.archiveFile.isEmpty() && a.archiveSet)
            return usageError(Texts::tr("--archive 和 --archive-set 只能选一个"));
        break;
    case CliArguments::Command::Sign:
    case CliArguments::Command::VerifyReport:
    case CliArguments::Command::Status:
        a.archiveFile = parser.value("archive");
        a.archiveSet = parser.isSet("archive-set");
        if (!a.archiveFile.isEmpty() && a.archiveSet)
            return usageError(Texts::tr("--archive 和 --archive-set 只能选一个"));
        if (a.archiveFile.isEmpty() && !a.archiveSet)
            return usageError(Texts::tr("%1 需要 --archive FILE 或 --archive-set").arg(positional.first()));
        if (a.command == CliArguments::Command::Status)
            break;
        if (a.command == CliArguments::Command::VerifyReport) {
            if (positional.size() < 2)
                return usageError(Texts::tr("verify-report 需要 PDF 文件"));
            a.reportFile = positional.at(1);
            break;
        }
        a.reportId = parser.value("report").trimmed();
        a.meaning = parser.value("meaning").trimmed();
        a.user = parser.value("user").trimmed();
        a.fullName = parser.value("full-name").trimmed();
        if (a.reportId.isEmpty())
            return usageError(Texts::tr("sign 需要 --report ID"));
        if (!signatureMeanings().contains(a.meaning))
            return usageError(Texts::tr("--meaning 应为 %1").arg(signatureMeanings().join(Texts::tr("、"))));
        if (a.user.isEmpty())
            return usageError(Texts::tr("sign 需要 --user NAME"));
        break;
    case CliArguments::Command::Live:
        if (!wholeNumber(parser, "count", 0, 1000000000, &v, &reason))
            return usageError(reason);
        a.count = int(v);
        if (!wholeNumber(parser, "interval", 0, 3600000, &v, &reason))
            return usageError(reason);
        a.intervalMs = int(v);
        if (!typesOption(parser, &a, &reason))
            return usageError(reason);
        break;
    case CliArguments::Command::Scan:
        if (!wholeNumber(parser, "from", 1, 247, &v, &reason))
            return usageError(reason);
        a.scanFrom = int(v);
        if (!wholeNumber(parser, "to", 1, 247, &v, &reason))
            return usageError(reason);
        a.scanTo = int(v);
        if (a.scanFrom > a.scanTo)
            return usageError(Texts::tr("--from 大于 --to"));
        a.add = parser.isSet("add");
        a.archiveFile = parser.value("archive");
        a.archiveSet = parser.isSet("archive-set");
        if (!a.archiveFile.isEmpty() && a.archiveSet)
            return usageError(Texts::tr("--archive 和 --archive-set 只能选一个"));
        if (a.add && a.archiveFile.isEmpty() && !a.archiveSet)
            return usageError(Texts::tr("--add 需要 --archive FILE 或 --archive-set"));
        break;
    case CliArguments::Command::Download:
        a.rawFile = parser.value("raw");
        a.xlsxFile = parser.value("xlsx");
        a.analyse = parser.isSet("analyse");
        if (!analysisOptions(parser, &a, &reason))
            return usageError(reason);
        if (a.failOnAlarm && !a.analyse)
            return usageError(Texts::tr("--fail-on-alarm 需要 --analyse"));
        a.all = parser.isSet("all");
        if (!typesOption(parser, &a, &reason))
            return usageError(reason);
        if (a.all) {
            for (const char* option :
                 {"port", "station", "recorder", "csv", "xlsx", "raw", "types", "analyse", "fail-on-alarm"}) {
                if (parser.isSet(option))
                    return usageError(Texts::tr("--all 不与 --%1 同用：登记给出每台记录仪的串口和站号")
                                          .arg(QLatin1String(option)));
            }
            if (parser.value("archive").isEmpty() && !parser.isSet("archive-set"))
                return usageError(Texts::tr("--all 需要 --archive FILE 或 --archive-set"));
        }
        [[fallthrough]];
    case CliArguments::Command::Export:
    case CliArguments::Command::Analyse:
    case CliArguments::Command::Report:
    case CliArguments::Command::Profile:
        a.archiveFile = parser.value("archive");
        a.archiveSet = parser.isSet("archive-set");
        a.recorder = parser.value("recorder").trimmed();
        if (a.command == CliArguments::Command::Download || a.command == CliArguments::Command::Export)
            a.csvFile = parser.value("csv");
        if (a.command == CliArguments::Command::Report) {
            a.pdfFile = parser.value("pdf");
            a.appendix = parser.isSet("appendix");
            a.reportId = parser.value("report").trimmed();
        }
        if (a.command == CliArguments::Command::Profile)
            a.reason = parser.value("reason").trimmed();
        if (!a.archiveFile.isEmpty() && a.archiveSet)
            return usageError(Texts::tr("--archive 和 --archive-set 只能选一个"));
        if (a.csvFile == u"-" && a.rawFile == u"-")
            return usageError(Texts::tr("--csv 和 --raw 不能都写到标准输出（-）"));
        if (a.xlsxFile == u"-")
            return usageError(Texts::tr("--xlsx 需要文件名：EXCEL数据表不能写到标准输出"));
        if (parser.isSet("recorder") && a.recorder.isEmpty())
            return usageError(Texts::tr("--recorder 需要记录仪的名称"));
        break;
    case CliArguments::Command::Audit:
        a.archiveFile = parser.value("archive");
        a.archiveSet = a.archiveFile.isEmpty();
        a.recorder = parser.value("recorder").trimmed();
        a.user = parser.value("user").trimmed();
        a.kind = parser.value("kind").trimmed();
        a.verify = parser.isSet("verify");
        a.pdfFile = parser.value("pdf");
        if (parser.isSet("archive") && parser.isSet("archive-set"))
            return usageError(Texts::tr("--archive 和 --archive-set 只能选一个"));
        if (parser.isSet("pdf") && (a.pdfFile.isEmpty() || a.pdfFile == u"-"))
            return usageError(Texts::tr("--pdf 需要文件名（不能写到标准输出）"));
        if (a.verify && !a.pdfFile.isEmpty())
            return usageError(Texts::tr("--pdf 不与 --verify 同用：PDF 中已有摘要链的核对结果"));
        break;
    case CliArguments::Command::Info:
        break;
    }
    const bool offline =
        a.command == CliArguments::Command::Export || a.command == CliArguments::Command::Analyse ||
        a.command == CliArguments::Command::Report || a.command == CliArguments::Command::Profile;
    if (offline) {
        const QString& name = positional.first();
        if (a.archiveFile.isEmpty() && !a.archiveSet)
            return usageError(Texts::tr("%1 需要 --archive FILE 或 --archive-set").arg(name));
        if (!a.reportId.isEmpty() && (parser.isSet("recorder") || parser.isSet("from") || parser.isSet("to")))
            return usageError(Texts::tr("--report 不与 --recorder、--from、--to 同用：报告已定下它的记录"));
        if (a.recorder.isEmpty() && a.reportId.isEmpty())
            return usageError(Texts::tr("%1 需要 --recorder NAME").arg(name));
    }
    if (a.command == CliArguments::Command::Export && a.csvFile.isEmpty())
        return usageError(Texts::tr("export 需要 --csv FILE"));
    if (a.command == CliArguments::Command::Report && (a.pdfFile.isEmpty() || a.pdfFile == u"-"))
        return usageError(Texts::tr("report 需要 --pdf FILE（不能写到标准输出）"));
    if ((a.command == CliArguments::Command::Export || a.command == CliArguments::Command::Analyse ||
         a.command == CliArguments::Command::Report || a.command == CliArguments::Command::Audit) &&
        !timeRangeOptions(parser, &a, &reason))
        return usageError(reason);
    if ((a.command == CliArguments::Command::Analyse || a.command == CliArguments::Command::Report) &&
        !analysisOptions(parser, &a, &reason))
        return usageError(reason);
    if (a.command == CliArguments::Command::Profile && !profileOptions(parser, &a, &reason))
        return usageError(reason);
    return {ParsedArguments::Kind::Run, a, {}};
}

} // namespace kt
