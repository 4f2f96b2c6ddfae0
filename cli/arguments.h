#pragma once

#include "archive/profilechange.h"
#include "model/language.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kt {

// What the command line of kt3650ctl asks for.
struct CliArguments {
    enum class Command {
        Info,
        Download,
        Clock,
        Live,
        Export,
        Analyse,
        Profile,
        Audit,
        Report,
        Scan,
        Sign,
        VerifyReport,
        Status,
        Rename
    };
    Command command = Command::Info;

    // Common options. Unset ones come from the program folder's settings files.
    QString port; // a device path or COMn
    std::optional<qint32> baud;
    std::optional<int> station;
    QString dir; // the program folder; empty: the folder that holds kt3650ctl
    bool json = false;
    bool verbose = false;

    // clock
    bool sync = false;
    int maxOffsetSeconds = 2;

    // live
    int count = 0; // 0: until stopped
    int intervalMs = 1000;

    // download
    QString rawFile;
    QString xlsxFile;
    bool all = false; // every recorder of the archive's register
    // download and live: the channels' measurement type codes; unset: ModSet.set's.
    std::optional<std::pair<int, int>> types;

    // scan: the stations asked; --add registers those that answered
    int scanFrom = 1;
    int scanTo = 247;
    std::optional<int> scanTimeoutMs; // the wait for each station; unset: the line time and a margin
    bool add = false;

    // download and export
    QString archiveFile;     // a SQLite archive
    bool archiveSet = false; // the archive of archive.set
    QString recorder;
    QString csvFile;

    // export and analyse: recorder times as RecordTable counts them, both ends included; audit: the
    // entries' UTC times
    std::optional<std::int64_t> from;
    std::optional<std::int64_t> to;

    // report: the PDF file, and whether all readings follow as an appendix; with reportId the PDF of that
    // kept report, with its signatures
    QString pdfFile;
    bool appendix = false;
    QString reportId;

    // sign: the report (reportId), the account (user), what the signature means and the signer's name
    QString meaning;
    QString fullName;

    // verify-report: the PDF file
    QString reportFile;

    // profile and rename: why it was changed
    QString reason;

    // rename: the recorder's new name (recorder the old one), and whether two names are merged
    QString newName;
    bool merge = false;

    // audit
    bool verify = false;
    QString user;
    QString kind;

    // --csv - or --raw -: standard output carries the data, the result lines go to standard error.
    bool dataOnStandardOutput() const { return csvFile == u"-" || rawFile == u"-"; }

    // analyse, and download with --analyse
    bool analyse = false;
    bool failOnAlarm = false;
    double activationEnergyK = 10000;

    // profile: the channel (1-based) and what is set; unset fields keep the channel's latest profile
    int channel = 0;
    ProfileChange profile; // a limit set to nothing by "none"
    bool setsProfile() const { return profile.changesAnything(); }
};

// The outcome of reading the command line: run, or print a text (help and version to standard output, a
// usage error to standard error) and end.
struct ParsedArguments {
    enum class Kind { Run, Help, Version, UsageError };
    Kind kind = Kind::UsageError;
    CliArguments arguments;
    QString text;
};

// arguments includes the program name, as QCoreApplication::arguments() gives it.
ParsedArguments parseArguments(const QStringList& arguments);

// The tool's language: --lang zh|en when given (the last one), else the environment's (LC_ALL, LC_MESSAGES,
// LANG). Decided before the arguments are read, so that their help and errors speak it too.
Language cliLanguage(const QStringList& arguments, const QString& lcAll, const QString& lcMessages,
                     const QString& lang);

// The help of one subcommand ("info", "download", ...) or, for an empty name, of the tool.
QString helpText(const QString& subcommand);

} // namespace kt
