/*
 * Turns the raw argument list into a command to run, a help or version request, or a usage error
 * with its reason. parseArguments() goes over the list twice: first with the options of all
 * subcommands, to find the subcommand among them, then with only those that one takes. Both passes
 * and the help texts draw on the table in subcommands(), whose entries supply the options, the
 * reader and whether the serial line is used. Values are checked on their way into CliArguments,
 * first by commonOptions(), then by the subcommand's reader. cliLanguage() works apart from this,
 * on the unparsed list.
 */
#include "cli/arguments.h"

#include "cli/subcommandoptions.h"

#include <QCommandLineParser>
#include <QSerialPortInfo>

#include <array>
#include <limits>

namespace kt {

namespace {

// The subcommands in the order the help lists them.
const std::array<const SubcommandOptions*, 14>& subcommands() {
    // The size has to follow the list: with fewer than 14 entries the rest would be null pointers,
    // which the loops over this table dereference.
    static const std::array<const SubcommandOptions*, 14> declared{
        &infoSubcommand(),   &downloadSubcommand(), &clockSubcommand(),   &liveSubcommand(),
        &exportSubcommand(), &analyseSubcommand(),  &profileSubcommand(), &auditSubcommand(),
        &reportSubcommand(), &scanSubcommand(),     &signSubcommand(),    &verifyReportSubcommand(),
        &renameSubcommand(), &statusSubcommand()};
    return declared;
}

const SubcommandOptions* subcommandNamed(const QString& name) {
    for (const SubcommandOptions* s : subcommands()) {
        if (name == QLatin1String(s->name))
            return s;
    }
    return nullptr;
}

// The options every subcommand takes, with those of the serial line when it uses one.
void addCommonOptions(QCommandLineParser& parser, bool serialLine = true) {
    // Left out for commands without a serial line, so that their second pass refuses --port as an
    // unknown option.
    if (serialLine)
        parser.addOptions({
            {"port",
             ArgumentTexts::tr(
                 "串口：设备路径（/dev/ttyUSB0）或 COMn（经 ports.set 对应设备）。默认取 comm.set。"),
             "PORT"},
            {"baud",
             ArgumentTexts::tr("波特率：串口的标准速率（如 9600、19200、38400、115200）。默认取 comm.set。"),
             "RATE"},
            {"station", ArgumentTexts::tr("设备地址（站号）1-250。默认取 ModSet.set。"), "N"},
        });
    parser.addOptions({
        {"dir",
         ArgumentTexts::tr(
             "程序目录，其中的 comm.set、ModSet.set、ports.set 给出默认值，page.txt 也写在这里。"
             "默认与 kt3650 相同：kt3650ctl 所在目录，安装后为用户数据目录 ~/.local/share/kt3650。"),
         "DIR"},
        {"json", ArgumentTexts::tr("以 JSON 输出（live 为每行一个 JSON 对象）。")},
        {"verbose", ArgumentTexts::tr("在标准错误上输出 kt.* 日志的详细信息。")},
        {"lang",
         ArgumentTexts::tr(
             "输出的语言：zh 或 en。默认按 LC_ALL、LC_MESSAGES、LANG：英文环境为 en，否则 zh。"),
         "zh|en"},
    });
    parser.addHelpOption();
    parser.addVersionOption();
}

void addSubcommandOptions(QCommandLineParser& parser, const SubcommandOptions& s) {
    parser.addOptions(s.options());
}

void addAllOptions(QCommandLineParser& parser) {
    addCommonOptions(parser);
    QStringList names;
    for (const SubcommandOptions* s : subcommands()) {
        for (const QCommandLineOption& option : s->options()) {
            // The first declaration of a name wins, as the parser does not take the same name
            // twice. An option shared by subcommands must therefore take a value in all of them or
            // in none, or the first pass would mistake values for positional arguments.
            if (names.contains(option.names().constFirst()))
                continue;
            names << option.names();
            parser.addOption(option);
        }
    }
}

QString toolDescription() {
    QString text =
        ArgumentTexts::tr("KT3650 温湿度记录仪命令行工具：无人值守的下载、校时和实时采集。\n\n子命令：\n");
    // The width of -9 pads the name on the right to nine columns, so "analyse" gets two more
    // spaces.
    for (const SubcommandOptions* s : subcommands())
        text +=
            QStringLiteral("  %1  %2\n").arg(QLatin1String(s->name), -9).arg(ArgumentTexts::tr(s->summary));
    text += ArgumentTexts::tr(
        "\n“kt3650ctl 子命令 --help”列出该子命令的选项。\n"
        "退出码：0 成功，1 其他失败，2 用法错误，3 串口无法打开，4 记录仪无应答，5 下载未通过检查，"
        "6 有通道报警（--fail-on-alarm），7 审计记录或报告的记录被改动。");
    return text;
}

void describeTool(QCommandLineParser& parser) {
    parser.setApplicationDescription(toolDescription());
    parser.addPositionalArgument(
        "subcommand",
        ArgumentTexts::tr("info、download、clock、live、export、analyse、report、profile、au"
                          "dit、scan、sign 或 verify-report"),
        // The usage line's syntax in the language of Qt's own "[选项]" before it.
        ArgumentTexts::tr("<子命令> [选项]"));
}

void describeSubcommand(QCommandLineParser& parser, const SubcommandOptions& s) {
    parser.setApplicationDescription(ArgumentTexts::tr(s.summary));
    parser.addPositionalArgument(QLatin1String(s.name), ArgumentTexts::tr(s.summary), QLatin1String(s.name));
}

ParsedArguments usageError(const QString& reason) {
    return {ParsedArguments::Kind::UsageError, {}, reason};
}

// The options every subcommand takes, and those of the serial line.
QString commonOptions(const QCommandLineParser& parser, bool serialLine, CliArguments* a) {
    // Only checks the value; the language itself is chosen by cliLanguage().
    if (parser.isSet("lang") && !languageFromCode(parser.value("lang")))
        return ArgumentTexts::tr("--lang “%1”应为 zh 或 en").arg(parser.value("lang"));
    a->dir = parser.value("dir");
    a->json = parser.isSet("json");
    a->verbose = parser.isSet("verbose");
    if (!serialLine)
        return {};
    QString reason;
    qint64 v = 0;
    a->port = parser.value("port");
    // The upper bound keeps the number within qint32, so the casts below lose nothing; the list of
    // standard rates then decides.
    if (parser.isSet("baud")) {
        // The rates a comm.set may hold and the port takes: the serial line's standard ones.
        if (!wholeNumber(parser, "baud", 1, std::numeric_limits<qint32>::max(), &v, &reason))
            return reason;
        if (!QSerialPortInfo::standardBaudRates().contains(qint32(v)))
            return ArgumentTexts::tr("--baud “%1”不是串口的标准速率（如 9600、19200、38400、115200）").arg(v);
        a->baud = qint32(v);
    }
    if (parser.isSet("station")) {
        if (!wholeNumber(parser, "station", 1, 250, &v, &reason))
            return reason;
        a->station = int(v);
    }
    // port is also empty when the option is not given, which is allowed; isSet() tells that apart
    // from an empty value after --port.
    if (parser.isSet("port") && a->port.trimmed().isEmpty())
        return ArgumentTexts::tr("--port 需要设备路径或 COMn");
    return {};
}

} // namespace

Language cliLanguage(const QStringList& arguments, const QString& lcAll, const QString& lcMessages,
                     const QString& lang) {
    std::optional<Language> chosen;
    // Starts behind the program's name and goes on to the end or to "--", so the last --lang
    // counts. An unknown code clears an earlier choice, and the environment then decides.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        // The second form is cut behind the seven characters of "--lang=", so "--lang=en" gives
        // "en".
        if (argument == QLatin1String("--lang") && i + 1 < arguments.size())
            chosen = languageFromCode(arguments.at(i + 1));
        else if (argument.startsWith(QLatin1String("--lang=")))
            chosen = languageFromCode(argument.mid(7));
    }
    return chosen.value_or(languageOfEnvironment(lcAll, lcMessages, lang));
}

QString helpText(const QString& subcommand) {
    QCommandLineParser parser;
    const SubcommandOptions* s = subcommandNamed(subcommand);
    if (s) {
        describeSubcommand(parser, *s);
        addSubcommandOptions(parser, *s);
    } else {
        describeTool(parser);
    }
    // Help for the tool as a whole, given for an empty or unknown name, lists the serial options
    // too.
    addCommonOptions(parser, !s || s->serialLine);
    return parser.helpText();
}

ParsedArguments parseArguments(const QStringList& arguments) {
    // First pass: find the subcommand among the options of all subcommands.
    QCommandLineParser any;
    addAllOptions(any);
    if (!any.parse(arguments))
        return usageError(any.errorText());
    const QStringList positional = any.positionalArguments();
    // Help and version have to be looked for here as well, since without a subcommand there is no
    // second pass.
    if (positional.isEmpty()) {
        if (any.isSet("version"))
            return {ParsedArguments::Kind::Version, {}, {}};
        if (any.isSet("help"))
            return {ParsedArguments::Kind::Help, {}, helpText({})};
        return usageError(ArgumentTexts::tr(
            "缺少子命令（info、download、clock、live、export、analyse、report、profile、audit、scan、sign、"
            "verify-report、status、rename）"));
    }
    const SubcommandOptions* subcommand = subcommandNamed(positional.first());
    if (!subcommand)
        return usageError(ArgumentTexts::tr("未知的子命令“%1”").arg(positional.first()));
    // The subcommand's name counts as a positional argument: analyse allows 1, so "analyse x" has
    // 2, and "x" at index 1 is named as the surplus one.
    if (positional.size() > subcommand->positionals)
        return usageError(ArgumentTexts::tr("多余的参数“%1”").arg(positional.at(subcommand->positionals)));

    // Second pass: only the options this subcommand takes.
    QCommandLineParser parser;
    addCommonOptions(parser, subcommand->serialLine);
    addSubcommandOptions(parser, *subcommand);
    describeSubcommand(parser, *subcommand);
    if (!parser.parse(arguments))
        return usageError(
            ArgumentTexts::tr("%1（%2 不接受此选项）").arg(parser.errorText(), positional.first()));
    // parse(), unlike process(), does not act on --help and --version itself. Both are tested
    // before the values are checked, so help is given even beside a bad value.
    if (parser.isSet("help"))
        return {ParsedArguments::Kind::Help, {}, helpText(positional.first())};
    if (parser.isSet("version"))
        return {ParsedArguments::Kind::Version, {}, {}};

    CliArguments a;
    a.command = subcommand->command;
    if (QString reason = commonOptions(parser, subcommand->serialLine, &a); !reason.isEmpty())
        return usageError(reason);
    // Runs after commonOptions(), so a reader finds dir and the other common fields already set.
    if (QString reason = subcommand->read(parser, positional, &a); !reason.isEmpty())
        return usageError(reason);
    return {ParsedArguments::Kind::Run, a, {}};
}

} // namespace kt
