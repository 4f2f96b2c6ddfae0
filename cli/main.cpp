/*
 * Turns one kt3650ctl command line into one subcommand run and an exit status. The Qt application
 * is built first, because the language choice and the argument parser read the arguments through
 * it; then the program folder is chosen. From there control takes one of three paths: subcommands
 * that need no recorder run on that folder alone, a download with `all` set goes to
 * runSiteDownload, and the others share one RecorderSession on the resolved connection. Each path
 * ends in a StepResult, whose reason goes to standard error on failure and whose status becomes
 * the exit code.
 */
#include "cli/arguments.h"
#include "cli/clilog.h"
#include "cli/connection.h"
#include "cli/exitstatus.h"
#include "cli/output.h"
#include "cli/stepresult.h"
#include "cli/subcommands.h"
#include "model/language.h"
#include "model/programfolder.h"
#include "model/stopsignals.h"
#include "session/recordersession.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace kt;

namespace {

// Gives the free functions here a tr() in the context kt::Kt3650ctl. Translations are looked up by
// that context, so under another name these texts would stay in their source language.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
// Dispatches the subcommands that talk to a recorder; main calls it only after session.open() has
// succeeded. The switch has no default, so a compiler that checks enum switches can point out a
// command that was added but not placed. The recorderless commands leave the switch and end as a
// usage error.
StepResult runSubcommand(RecorderSession& session, const CliArguments& arguments, Output& out) {
    switch (arguments.command) {
    case CliArguments::Command::Info:
        return runInfo(session, arguments, out);
    case CliArguments::Command::Clock:
        return runClock(session, arguments, out);
    case CliArguments::Command::Live:
        return runLive(session, arguments, out);
    case CliArguments::Command::Download:
        return runDownload(session, arguments, out);
    case CliArguments::Command::Scan:
        return runScan(session, arguments, out);
    case CliArguments::Command::Export:
    case CliArguments::Command::Audit:
    case CliArguments::Command::Analyse:
    case CliArguments::Command::Report:
    case CliArguments::Command::Profile:
    case CliArguments::Command::Sign:
    case CliArguments::Command::VerifyReport:
    case CliArguments::Command::Status:
    case CliArguments::Command::Rename:
        break; // need no recorder: run before a session is made
    }
    return {ExitStatus::Usage, Texts::tr("未知的子命令")};
}
} // namespace

int main(int argc, char* argv[]) {
    // Past a file size limit (ulimit -f) a write fails with its reason instead of ending the tool without a
    // word; the files' own checks then leave no partial line behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // A report, and the audit trail as PDF, lay out text, which needs the fonts of a QGuiApplication; on no
    // screen at all.
    const auto given = [argc, argv](auto matches) { return std::any_of(argv + 1, argv + argc, matches); };
    // The choice falls before any parsing, since the parser itself needs the application object.
    // It therefore looks at the raw words in any position: "report" as the value of another option
    // selects the GUI application too. For audit the first five characters decide, so both "--pdf"
    // and "--pdf=trail.pdf" match.
    const bool report = given([](const char* a) { return std::strcmp(a, "report") == 0; }) ||
                        (given([](const char* a) { return std::strcmp(a, "audit") == 0; }) &&
                         given([](const char* a) { return std::strncmp(a, "--pdf", 5) == 0; }));
    // Must come before the QGuiApplication is constructed, which picks its platform plugin then. A
    // platform already set in the environment is kept.
    if (report && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Held through the base class, so the rest of main need not know which kind was made. It is
    // declared before the other Qt objects and so is destroyed after them.
    const std::unique_ptr<QCoreApplication> app = report ? std::make_unique<QGuiApplication>(argc, argv)
                                                         : std::make_unique<QCoreApplication>(argc, argv);
    // More than a label: runReport puts this name and the version below into the content its
    // digest is taken from, so changing either makes a report that is generated again count as a
    // new one.
    QCoreApplication::setApplicationName(QStringLiteral("kt3650ctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KT_VERSION));
    // Log lines name their category, so that a journal tells the link's from the tool's.
    qSetMessagePattern(QStringLiteral("kt3650ctl: %{category}: %{message}"));

    // Chinese unless the environment or --lang asks for English.
    const InstalledTranslation translation(
        cliLanguage(QCoreApplication::arguments(), qEnvironmentVariable("LC_ALL"),
                    qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG")),
        QCoreApplication::applicationDirPath());
    // Parsed after the translation is installed, so that the help and error texts can come out in
    // the chosen language.
    const ParsedArguments parsed = parseArguments(QCoreApplication::arguments());
    // Help, version and usage errors return here, before a program folder is chosen or a
    // connection resolved.
    switch (parsed.kind) {
    case ParsedArguments::Kind::Help:
        std::fputs(parsed.text.toUtf8().constData(), stdout);
        return exitCode(ExitStatus::Ok);
    case ParsedArguments::Kind::Version:
        std::printf("kt3650ctl %s\n", KT_VERSION);
        return exitCode(ExitStatus::Ok);
    case ParsedArguments::Kind::UsageError:
        Output::reason(parsed.text + Texts::tr("（kt3650ctl --help 列出用法）"));
        return exitCode(ExitStatus::Usage);
    case ParsedArguments::Kind::Run:
        break;
    }
    const CliArguments& arguments = parsed.arguments;
    // Warnings by default, so that a timer's journal holds what needs a look; QT_LOGGING_RULES still
    // overrides.
    QLoggingCategory::setFilterRules(arguments.verbose ? QStringLiteral("kt.*.info=true")
                                                       : QStringLiteral("kt.*.info=false\nkt.*.debug=false"));

    // The window program's folder: --dir, the executable's folder, or the user's data folder when installed.
    const ProgramFolder folder =
        chooseProgramFolder(arguments.dir.isEmpty() ? std::nullopt : std::optional(arguments.dir),
                            QCoreApplication::applicationDirPath());
    // A folder named with --dir that cannot be used is the caller's mistake and exits as a usage
    // error; one found by the other rules exits as a failure.
    if (!folder.usable()) {
        Output::reason(Texts::tr("程序目录 %1 无法使用：%2").arg(folder.path, folder.error));
        return exitCode(folder.source == ProgramFolder::Source::Option ? ExitStatus::Usage
                                                                       : ExitStatus::Failure);
    }

    // This list and the switch inside it must agree. Audit has no case of its own but is the
    // default, so a command added to the list alone would run as an audit.
    if (arguments.command == CliArguments::Command::Export ||
        arguments.command == CliArguments::Command::Analyse ||
        arguments.command == CliArguments::Command::Report ||
        arguments.command == CliArguments::Command::Profile ||
        arguments.command == CliArguments::Command::Audit ||
        arguments.command == CliArguments::Command::Sign ||
        arguments.command == CliArguments::Command::VerifyReport ||
        arguments.command == CliArguments::Command::Status ||
        arguments.command == CliArguments::Command::Rename) {
        Output out(arguments.json, arguments.dataOnStandardOutput());
        StepResult result;
        switch (arguments.command) {
        case CliArguments::Command::Export:
            result = runExport(arguments, folder.path, out);
            break;
        case CliArguments::Command::Analyse:
            result = runAnalyse(arguments, folder.path, out);
            break;
        case CliArguments::Command::Report:
            result = runReport(arguments, folder.path, out);
            break;
        case CliArguments::Command::Profile:
            result = runProfile(arguments, folder.path, out);
            break;
        case CliArguments::Command::Sign:
            result = runSign(arguments, folder.path, out);
            break;
        case CliArguments::Command::VerifyReport:
            result = runVerifyReport(arguments, folder.path, out);
            break;
        case CliArguments::Command::Status:
            result = runStatus(arguments, folder.path, out);
            break;
        case CliArguments::Command::Rename:
            result = runRename(arguments, folder.path, out);
            break;
        default:
            result = runAudit(arguments, folder.path, out);
            break;
        }
        if (!result.ok())
            Output::reason(result.reason);
        return exitCode(result.status);
    }

    // Has to branch off before resolveConnection, which yields a single connection;
    // runSiteDownload gets the arguments and the folder instead. Its Output keeps results on
    // standard output.
    if (arguments.command == CliArguments::Command::Download && arguments.all) {
        Output out(arguments.json);
        const StepResult result = runSiteDownload(arguments, folder.path, out);
        if (!result.ok())
            Output::reason(result.reason);
        return exitCode(result.status);
    }

    QString usage;
    // Without a connection, `usage` holds the reason, and the tool exits before a session exists.
    // Warnings, by contrast, are logged and the run goes on.
    const auto connection = resolveConnection(arguments, folder.path, &usage);
    if (!connection) {
        Output::reason(usage);
        return exitCode(ExitStatus::Usage);
    }
    for (const QString& warning : connection->warnings)
        qCWarning(lcCli).noquote() << warning;
    qCInfo(lcCli).noquote() << "program folder" << connection->programDir << "port" << connection->portLabel()
                            << connection->baud << "station" << connection->station;

    // Declared before stopSignals, so that it is destroyed after it: the lambda below holds a
    // reference to the session, which must outlive the object that emits the signal.
    RecorderSession session(*connection);
    StopSignals stopSignals;
    // The handler asks the session to stop and does not exit, so the run still returns through the
    // code below, which clears the progress line and reports the status.
    QObject::connect(&stopSignals, &StopSignals::stopRequested, [&session](int number) {
        qCInfo(lcCli) << "signal" << number << "- stopping";
        session.requestStop();
    });

    Output out(arguments.json, arguments.dataOnStandardOutput());
    // A failed open skips the subcommand, and its own result is what gets reported.
    StepResult result = stepResultOf(session.open());
    if (result.ok())
        result = runSubcommand(session, arguments, out);
    // Comes before the reason is printed, because Output::reason is static and cannot clear a
    // progress line itself; the message would otherwise follow on the same terminal line.
    out.endProgress();
    if (!result.ok())
        Output::reason(result.reason);
    return exitCode(result.status);
}
