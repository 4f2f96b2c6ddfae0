/*
 * Scans a range of station numbers on the session's serial line, prints the recorders that answer
 * as text or JSON, and with --add enters them in an archive's register. readScanOptions checks the
 * command line and fills the CliArguments that runScan later works from; scanSubcommand ties the
 * two ends to the name "scan". In runScan the archive is resolved and opened before the line is
 * used, and the findings are printed before a lost port, a stop or a failed registration is
 * returned as the status.
 */
#include "cli/archivetarget.h"
#include "cli/recorderreads.h"
#include "cli/subcommandoptions.h"
#include "cli/subcommands.h"
#include "device/busscan.h"

#include <QElapsedTimer>
#include <QJsonArray>

namespace kt {

namespace {
// Gives the free functions here a tr() whose translation context is kt::Kt3650ctl.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};

// The name a scanned station is registered under: the one its port number and station already have (from
// recorders.set), else "COM1-5号站", or the device or address and the station for a port without a number.
QString registeredName(const Connection& connection, int station) {
    // A copy, because the caller's connection is const and its station may differ from the one
    // that answered.
    Connection at = connection;
    at.station = station;
    QString name;
    // Default arguments go in instead of the caller's, so nothing typed for this run takes part in
    // finding the name.
    if (recorderName(CliArguments{}, at, &name).ok())
        return name;
    return QStringLiteral("%1-%2号站").arg(connection.device, QString::number(station));
}

QString foundLine(const FoundStation& f) {
    // Both optionals are tested before they are read: a recorder without an interval or a usable
    // clock still gets its line, with a word in place of the number.
    const QString interval = f.intervalSeconds ? Texts::tr("%1 秒").arg(*f.intervalSeconds) : Texts::tr("无");
    const QString offset = f.offsetSeconds() ? offsetText(*f.offsetSeconds()) : Texts::tr("时钟无效");
    // %n is filled by tr() from the record count. The first arg() then takes %1, and the
    // two-string arg() fills the lowest markers left, %2 and %3, in one pass.
    return Texts::tr("站号 %1：记录 %n 条，间隔 %2，时钟偏差 %3", nullptr, int(f.records))
        .arg(f.station)
        .arg(interval, offset);
}

// A missing interval, clock or offset is written as JSON null, so a reader finds the same six keys
// for each station.
QJsonObject foundJson(const FoundStation& f) {
    return {{"station", f.station},
            {"records", qint64(f.records)},
            {"pointer", qint64(f.pointer)},
            {"intervalSeconds", f.intervalSeconds ? QJsonValue(*f.intervalSeconds) : QJsonValue()},
            {"clock", f.clock ? QJsonValue(f.clock->toString(Qt::ISODate)) : QJsonValue()},
            {"offsetSeconds", f.offsetSeconds() ? QJsonValue(qint64(*f.offsetSeconds())) : QJsonValue()}};
}
} // namespace

StepResult runScan(RecorderSession& session, const CliArguments& arguments, Output& out) {
    const Connection& c = session.connection();
    std::optional<ArchiveLocation> location;
    // Resolved with or without --add, so an error here ends the run before a request is sent.
    if (StepResult r = archiveLocation(arguments, c.programDir, &location); !r.ok())
        return r;
    std::optional<Archive> archive;
    // Opened ahead of the scan, so that an archive that cannot be opened is reported before time
    // is spent on the line. From here on, an engaged `archive` means that --add was given.
    if (arguments.add) {
        archive.emplace(*location);
        QString error;
        if (!archive->open(&error))
            return {ExitStatus::Failure, error};
    }

    BusScan scan(session.link());
    BusScan::Options options;
    options.from = arguments.scanFrom;
    options.to = arguments.scanTo;
    options.baud = c.baud;
    // May be unset; the JSON output below works out the timeout that applies in that case.
    options.timeoutMs = arguments.scanTimeoutMs;
    options.progress = [&out](int asked, int total) {
        out.progress(Texts::tr("扫描 %1/%2").arg(asked).arg(total));
    };
    // Lets a stop requested on the session end the scan between its steps; the result then has
    // `stopped` set and is still reported below.
    options.stop = [&session] { return session.stopRequested(); };
    QElapsedTimer clock;
    clock.start();
    const BusScanResult result = scan.run(options);
    const double seconds = double(clock.elapsed()) / 1000.0;
    out.endProgress();

    QStringList registered;
    QString registerError;
    if (archive) {
        // Runs over whatever was found, also after a stop or a lost port. The first failure ends
        // the loop, while the names entered before it stay in `registered` and are still printed.
        for (const FoundStation& f : result.found) {
            const QString name = registeredName(c, f.station);
            // The port is kept as the user typed it, trimmed, or else as the connection's device.
            // The site download later opens its line from this port, station and speed.
            const RegisteredRecorder entry{name,
                                           arguments.port.isEmpty() ? c.device : arguments.port.trimmed(),
                                           f.station,
                                           c.baud,
                                           int(c.sensor1Type),
                                           c.sensor2Type,
                                           {}};
            if (!archive->registerRecorder(entry, &registerError))
                break;
            registered << name;
        }
    }

    if (out.json()) {
        QJsonArray stations;
        for (const FoundStation& f : result.found)
            stations << foundJson(f);
        // The timeout shown is the one given, or else the one BusScan computes for its counter
        // registers at this speed. Seconds are rounded to one decimal: 12.34 becomes 123.4, then
        // 123, then 12.3.
        QJsonObject o{{"port", arguments.port.isEmpty() ? c.device : arguments.port.trimmed()},
                      {"baud", c.baud},
                      {"from", arguments.scanFrom},
                      {"to", arguments.scanTo},
                      {"asked", result.asked},
                      {"timeoutMs", options.timeoutMs.value_or(
                                        BusScan::timeoutMs(BusScan::kCounterRegisters, options.baud))},
                      {"seconds", qRound(seconds * 10) / 10.0},
                      {"stations", stations}};
        // These two keys appear only with --add; if nothing answered, "registered" is an empty
        // array.
        if (archive) {
            o.insert("archive", archive->name());
            o.insert("registered", QJsonArray::fromStringList(registered));
        }
        out.object(o);
    } else {
        for (const FoundStation& f : result.found)
            out.line(foundLine(f));
        out.line(Texts::tr("扫描站号 %1 到 %2：%n 台应答，用时 %3 秒", nullptr, int(result.found.size()))
                     .arg(arguments.scanFrom)
                     .arg(arguments.scanTo)
                     .arg(seconds, 0, 'f', 1));
        if (!registered.isEmpty())
            out.line(Texts::tr("已登记到档案 %1：%2").arg(archive->name(), registered.join(Texts::tr("、"))));
    }
    // The findings are already out, so these checks only choose the exit status. A lost port comes
    // before a stop, and a stop before a registration error.
    if (result.portLost)
        return {ExitStatus::PortNotOpened,
                Texts::tr("串口 %1 已断开：%2").arg(c.portLabel(), session.portLostReason())};
    if (result.stopped)
        return {ExitStatus::Failure, Texts::tr("已中止：扫描了 %n 个站号", nullptr, result.asked)};
    if (!registerError.isEmpty())
        return {ExitStatus::Failure, registerError};
    // A scan that ran to its end without an answer is Ok too; the count of 0 tells the user.
    return {};
}

namespace {
// "from" and "to" carry defaults, so the parser yields a number for them even when they are not
// given. "timeout" has none and has to be tested with isSet().
QList<QCommandLineOption> scanOptions() {
    return {
        {"from", ArgumentTexts::tr("第一个站号，默认 1。"), "N", "1"},
        {"to", ArgumentTexts::tr("最后一个站号，默认 247。"), "N", "247"},
        {"timeout",
         ArgumentTexts::tr(
             "每个站号等待应答的毫秒数（1 到 %1），默认为请求和应答在此波特率下的线路时间加 %2 毫秒；"
             "比这更慢应答的记录仪不会被找到。")
             .arg(BusScan::kLongestTimeoutMs)
             .arg(BusScan::kMarginMs),
         "MS"},
        {"add", ArgumentTexts::tr("把应答的记录仪登记到档案（--archive 或 --archive-set）。")},
        option::archive(),
        option::archiveSet(),
    };
}

// Returns an empty string when the options are accepted, otherwise the reason to show the user.
QString readScanOptions(const QCommandLineParser& parser, const QStringList&, CliArguments* a) {
    QString reason;
    qint64 v = 0;
    if (!wholeNumber(parser, "from", 1, 247, &v, &reason))
        return reason;
    a->scanFrom = int(v);
    if (!wholeNumber(parser, "to", 1, 247, &v, &reason))
        return reason;
    a->scanTo = int(v);
    // Equal ends are allowed: --from 5 --to 5 asks station 5 alone.
    if (a->scanFrom > a->scanTo)
        return ArgumentTexts::tr("--from 大于 --to");
    if (parser.isSet("timeout")) {
        if (!wholeNumber(parser, "timeout", 1, BusScan::kLongestTimeoutMs, &v, &reason))
            return reason;
        a->scanTimeoutMs = int(v);
    }
    a->add = parser.isSet("add");
    if (reason = archiveChoice(parser, a); !reason.isEmpty())
        return reason;
    // Has to follow archiveChoice, which settles the two fields tested here.
    if (a->add && a->archiveFile.isEmpty() && !a->archiveSet)
        return ArgumentTexts::tr("--add 需要 --archive FILE 或 --archive-set");
    return {};
}
} // namespace

// The declaration is built on the first call and lives until the program ends, so the reference
// stays valid. QT_TRANSLATE_NOOP only marks the text for translation; it is stored untranslated.
const SubcommandOptions& scanSubcommand() {
    static const SubcommandOptions declared{
        CliArguments::Command::Scan,
        "scan",
        QT_TRANSLATE_NOOP("kt::CliArguments", "扫描站号：列出线路上应答的记录仪；--add 把它们登记到档案"),
        true,
        1,
        scanOptions,
        readScanOptions};
    return declared;
}

} // namespace kt
