#pragma once

#include "cli/arguments.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kt {

// The words of the command line: options, their help and the usage errors.
struct ArgumentTexts {
    Q_DECLARE_TR_FUNCTIONS(kt::CliArguments)
};

// What a subcommand declares for the generic parser (arguments.cpp): its name, what it does, its options
// and how their values become CliArguments. Each subcommand's file holds its own.
struct SubcommandOptions {
    CliArguments::Command command;
    const char* name;
    const char* summary;   // QT_TRANSLATE_NOOP("kt::CliArguments", ...)
    bool serialLine;       // talks to a recorder: takes --port, --baud and --station
    qsizetype positionals; // the subcommand's name and the arguments after it, at most
    QList<QCommandLineOption> (*options)();
    // The parsed options (and positional arguments, the name first) into *a, whose common options are
    // read; empty when they are well-formed, else the usage error.
    QString (*read)(const QCommandLineParser& parser, const QStringList& positional, CliArguments* a);
};

const SubcommandOptions& infoSubcommand();
const SubcommandOptions& downloadSubcommand();
const SubcommandOptions& clockSubcommand();
const SubcommandOptions& liveSubcommand();
const SubcommandOptions& exportSubcommand();
const SubcommandOptions& analyseSubcommand();
const SubcommandOptions& profileSubcommand();
const SubcommandOptions& auditSubcommand();
const SubcommandOptions& reportSubcommand();
const SubcommandOptions& scanSubcommand();
const SubcommandOptions& signSubcommand();
const SubcommandOptions& verifyReportSubcommand();
const SubcommandOptions& renameSubcommand();
const SubcommandOptions& statusSubcommand();

// Options several subcommands take.
namespace option {
QCommandLineOption archive();
QCommandLineOption archiveSet();
QCommandLineOption csv();
QCommandLineOption from(); // recorder times
QCommandLineOption to();
QCommandLineOption failOnAlarm();
QCommandLineOption activation();
QCommandLineOption types();
QCommandLineOption archivedRecorder(); // the name a recorder's records are archived under
} // namespace option

// The readings of option values; each sets *reason to the usage error when the value is not well-formed.

// A whole number from the option's value, within the range.
bool wholeNumber(const QCommandLineParser& parser, const QString& option, qint64 lowest, qint64 highest,
                 qint64* value, QString* reason);
// A real number, or nothing for "none" when allowed.
bool realNumber(const QString& option, const QString& text, bool noneAllowed, std::optional<double>* value,
                QString* reason);
// A recorder time as RecordTable counts it: the recorder's wall-clock time read as UTC. A date alone is the
// start of the day, or its last second for the end of a range.
std::optional<std::int64_t> recorderTimeOption(const QString& text, bool endOfRange);
// --from and --to.
bool timeRangeOptions(const QCommandLineParser& parser, CliArguments* a, QString* reason);
// --types T1,T2: the channels' measurement type codes.
bool typesOption(const QCommandLineParser& parser, CliArguments* a, QString* reason);
// --fail-on-alarm and --mkt-dh-r.
bool analysisOptions(const QCommandLineParser& parser, CliArguments* a, QString* reason);
// --archive or --archive-set, not both.
QString archiveChoice(const QCommandLineParser& parser, CliArguments* a);
// The options of the subcommands that store or read a recorder's archived records (download, export,
// analyse, report, profile): the archive, the recorder and the checks of the files they write.
QString recordArchiveOptions(const QCommandLineParser& parser, CliArguments* a);
// The subcommands that work on the archive alone (export, analyse, report, profile) need an archive and a
// recorder, or a kept report.
QString offlineOptions(const QCommandLineParser& parser, const QString& name, const CliArguments& a);

} // namespace kt
