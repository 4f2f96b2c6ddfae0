/*
 * Downloads a recorder's records, decodes and checks them, and passes them on to an archive, files
 * and the output. runDownload drives the steps in order: archive opened, counters and interval
 * read, memory read, decoding, check, products, report. MemoryRead carries the bytes and the
 * failed blocks from the reading to the later steps, and DownloadProducts tells the report what
 * was really written. A failed block does not end the run at once: it becomes a problem that holds
 * back the archive, the CSV and the workbook. The remaining functions declare the subcommand's
 * options and turn them into CliArguments.
 */
#include "cli/download.h"

#include "cli/analyse.h"
#include "cli/archivetarget.h"
#include "cli/clilog.h"
#include "cli/output.h"
#include "cli/subcommandoptions.h"
#include "cli/subcommands.h"
#include "link/hextext.h"
#include "link/registermap.h"
#include "model/programenvironment.h"
#include "model/textfiles.h"
#include "records/csvexport.h"
#include "records/decodedtable.h"
#include "records/exportfiles.h"
#include "records/recordmemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

namespace kt {

namespace {
// Gives tr() the context kt::Kt3650ctl, under which the translations of these texts are looked up;
// under another context name they would no longer be found.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
} // namespace

// Plans the blocks from the counters' pointer, reads them under one command scope and leaves the
// verdict on them to judgeBlocks. Only a lost port, a stop or a command that could not begin is a
// failure here. Blocks that went wrong still give an Ok result, so the caller must look at
// read->failedBlocks before it relies on the bytes.
StepResult readRecordMemory(RecorderSession& session, const Counters& counters, Output& out,
                            MemoryRead* read) {
    const ProgramEnvironment env{session.connection().programDir};
    QString problem;
    const FastReadSettings settings = FastReadSettings::load(env, &problem);
    // A problem with the settings is only logged; the download goes on with what load() returned.
    if (!problem.isEmpty())
        qCWarning(lcCli).noquote() << problem;
    const FastReadPlan plan = FastReadPlan::make(counters.pointer, settings.blockRegisters);
    read->blocks = int(plan.blocks);

    MemoryReadOptions options;
    options.timing = {session.connection().baud};
    options.recordBytes = recordBytes(RecorderSession::kChannels);
    options.goOnAfterFailure = settings.goOnAfterFailure;
    // Asked during the read, so that a stop request ends it between requests rather than after the
    // whole plan. The session is captured by reference and outlives the call.
    options.goOn = [&session](std::int64_t) { return !session.stopRequested(); };
    // page.txt in the program folder gets a line per block, as the window's download writes it.
    PageLog pageLog(env);
    // Set at the first failed write to page.txt, so that a full disk gives one warning and not one
    // for each block.
    bool pageReported = false;
    QElapsedTimer clock;
    options.blockDone = [&](std::int64_t, const QByteArray& data, bool failed, const MemoryDownload& soFar) {
        QString error;
        // A failed block passes an empty text instead of its data, so the log is still called once
        // for it. The append stands first in the condition because it must run each time;
        // std::exchange is reached only when it failed.
        if (!pageLog.append(failed ? QString() : ShowHex(data), &error) && !std::exchange(pageReported, true))
            qCWarning(lcCli).noquote() << Texts::tr("无法写入page.txt（%1），读取继续进行").arg(error);
        out.progress(memoryProgressText(plan, soFar, clock.elapsed()));
    };
    MemoryDownload memory;
    {
        // The scope lasts to the end of this inner block, so the link is released before the
        // results are judged. A scope that was not granted means that nothing was sent.
        const auto scope = session.link().beginCommand(Texts::tr("快速读取全部记录"));
        if (!scope)
            return {ExitStatus::Failure, Texts::tr("“快速读取全部记录”未发送请求")};
        // Must start before readMemory: blockDone reads this clock for the progress text, and
        // elapsed() of a timer that never started is undefined.
        clock.start();
        out.progress(memoryProgressText(plan, {}, 0));
        memory = RecordMemory(session.link(), session.station()).readMemory(plan, options);
    }
    out.endProgress();
    // Tested before the stop, so that a port lost while a stop is also pending still gets the exit
    // status of a lost port.
    if (session.portLost() || memory.end == MemoryDownload::End::PortLost)
        return {
            ExitStatus::PortNotOpened,
            Texts::tr("串口 %1 已断开：%2").arg(session.connection().portLabel(), session.portLostReason())};
    // A stopped download returns before read->memory is filled, so a part of the records never
    // reaches the decoding. Any other incomplete end falls through and is judged block by block.
    if (session.stopRequested() || memory.end == MemoryDownload::End::Stopped ||
        memory.end == MemoryDownload::End::Closing)
        return {ExitStatus::Failure,
                Texts::tr("已中止：读取了 %1 块中的 %2 块").arg(read->blocks).arg(memory.blocksDone)};

    read->memory = memory.bytes;
    read->rawText = ShowHex(memory.bytes);
    judgeBlocks(plan, memory, read);
    return {};
}

// Collects one problem per block from three sources: the holes passed over, the block the read
// ended on, and the blocks after blocksDone. It appends to read->failedBlocks without clearing it,
// so read should be a fresh one.
void judgeBlocks(const FastReadPlan& plan, const MemoryDownload& memory, MemoryRead* read) {
    // Fills an Exchange with just the status and the reply, so that a block's problem is worded as
    // it is for other requests.
    const auto problemOf = [](ReplyStatus status, const QByteArray& reply) {
        Exchange e;
        e.status = status;
        e.reply = reply;
        return e.problem();
    };
    // Keyed by block, so the list comes out in ascending order whichever source named the block,
    // and a block is named once.
    QMap<std::int64_t, QString> problems;
    for (const MemoryHole& hole : memory.holes)
        problems.insert(hole.block, problemOf(hole.status, hole.reply));
    // A read that ended early has a last block with its own status. The insert replaces an entry
    // the holes gave for the same block; a lastBlock below 0 means there is none to name.
    if (memory.end != MemoryDownload::End::Complete && memory.lastBlock >= 0)
        problems.insert(memory.lastBlock, problemOf(memory.lastStatus, memory.lastReply));
    // With 18 blocks planned and blocksDone at 7, this visits blocks 7 to 17. Those already named
    // keep their own problem, which says more than "未读取".
    for (std::int64_t block = memory.blocksDone; block < plan.blocks; ++block) {
        if (!problems.contains(block))
            problems.insert(block, Texts::tr("未读取"));
    }
    read->bytes = memory.bytesRead;
    // Blocks count from 0 inside and from 1 in the text: key 2 is shown as "第 3 块", with the
    // address where block 2 starts.
    for (auto it = problems.cbegin(); it != problems.cend(); ++it)
        read->failedBlocks
            << Texts::tr("第 %1 块（地址 %2）：%3").arg(it.key() + 1).arg(plan.startOf(it.key())).arg(*it);
}

// Hands the record count to the decoder through its recordLimit callback. The count is captured by
// value, so each call of the callback gives the same limit.
DecodingResult decodeDownload(QByteArrayView memory, std::int64_t records, int channelCount) {
    DecodingCallbacks callbacks;
    callbacks.recordLimit = [records] { return std::optional<double>(double(records)); };
    return decodeMemory(memory, channelCount, callbacks);
}

// The failed blocks come first, then any count mismatch. An empty list is what lets writeProducts
// store the records, so a new kind added here also keeps them out of the archive and the CSV.
QStringList downloadProblems(const MemoryRead& read, const DownloadCheck& check) {
    QStringList problems = read.failedBlocks;
    for (const DownloadFinding& finding : check.findings) {
        if (finding.kind == DownloadFinding::Kind::CountMismatch)
            problems << finding.text;
    }
    return problems;
}

namespace {
// The earliest or the latest record of a download: by instant with its offset when the archive gave the
// instants, else the earliest or latest recorder time the check found.
QJsonValue endJson(const DownloadCheck& check, const RecordTable& table,
                   const std::optional<ArchiveImport>& import, bool latest) {
    // The instants are matched to the rows by index, so they are used only when there is one for
    // each time of the table.
    if (import && import->ok && import->instants.size() == table.times.size()) {
        int chosen = -1;
        // Rows without an instant are skipped, and a tie keeps the earlier row. With the instants
        // none, 500, 300, the earliest moves from row 1 to row 2, while the latest stays at row 1.
        for (int row = 0; row < table.rowCount(); ++row) {
            const std::int64_t instant = import->instants.at(row);
            if (instant == RecordTable::kNoTime)
                continue;
            if (chosen < 0 ||
                (latest ? instant > import->instants.at(chosen) : instant < import->instants.at(chosen)))
                chosen = row;
        }
        if (chosen >= 0)
            return instantText(table.times.at(chosen), import->instants.at(chosen));
    }
    // Reached without usable instants, also when every row's instant is kNoTime. A missing time
    // becomes JSON null.
    const std::int64_t t = latest ? check.lastTime : check.firstTime;
    return t == RecordTable::kNoTime ? QJsonValue() : QJsonValue(timeText(t, true));
}

// The files and the archive a download was asked for, written once it passed its check (the raw text
// always).
struct DownloadProducts {
    bool rawWritten = false;
    bool csvWritten = false;
    bool xlsxWritten = false;
    std::optional<ArchiveImport> import;
};

// Writes in a fixed order: raw text, archive, CSV, workbook. A file that fails ends the function,
// and *done keeps what was finished by then, which the caller still reports.
StepResult writeProducts(const CliArguments& arguments, const MemoryRead& read, const DecodingResult& decoded,
                         const RecordTable& table, bool passed, Archive* archive, const QString& recorder,
                         DownloadProducts* done) {
    QString error;
    if (!arguments.rawFile.isEmpty()) {
        done->rawWritten = writeOutputFile(arguments.rawFile, read.rawText.toUtf8(), &error);
        if (!done->rawWritten)
            return {ExitStatus::Failure,
                    Texts::tr("无法写入原始数据文件 %1：%2").arg(outputName(arguments.rawFile), error)};
    }
    // Returns Ok although the check failed: the caller turns that into CheckFailed, but only when
    // the result is Ok, so a raw file that could not be written is reported first.
    if (!passed)
        return {};
    // An archive that cannot take the records (locked, damaged) does not cost the files asked for.
    StepResult stored;
    // The failure is only remembered here and returned at the end, after the files. The import is
    // kept in *done even when it failed, so that the report can say the records were not stored.
    if (archive) {
        done->import = archive->import(recorder, table);
        if (!done->import->ok)
            stored = {ExitStatus::Failure, Texts::tr("未能存入档案：%1").arg(done->import->error)};
    }
    if (!arguments.csvFile.isEmpty()) {
        // Kept in the archive, the records have their instants, and the CSV's times their offsets.
        RecordTable csvTable = table;
        if (done->import && done->import->ok)
            csvTable.instants = done->import->instants;
        done->csvWritten = writeOutputFile(arguments.csvFile, recordCsv(csvTable), &error);
        if (!done->csvWritten)
            return {ExitStatus::Failure,
                    Texts::tr("无法写入 CSV 文件 %1：%2").arg(outputName(arguments.csvFile), error)};
    }
    if (!arguments.xlsxFile.isEmpty()) {
        done->xlsxWritten =
            writeRecordWorkbook(arguments.xlsxFile, int(table.channelCount()), decoded, &error);
        if (!done->xlsxWritten)
            return {ExitStatus::Failure,
                    Texts::tr("无法写入EXCEL数据表 %1：%2").arg(outputName(arguments.xlsxFile), error)};
    }
    return stored;
}
} // namespace

// Up to the memory read, the first failing step returns at once. From then on the status is held
// in result while the report is still printed, so a failed check or file does not hide what was
// read and written.
StepResult runDownload(RecorderSession& session, const CliArguments& arguments, Output& out) {
    QElapsedTimer clock;
    clock.start();
    // The archive is opened first: a download that could not be kept is not worth the wait.
    std::optional<ArchiveLocation> location;
    if (StepResult r = archiveLocation(arguments, session.connection().programDir, &location); !r.ok())
        return r;
    std::optional<Archive> archive;
    QString recorder;
    if (location || arguments.analyse) {
        // The name is needed to store records, so its failure ends the run only with an archive.
        // For an analysis alone it is just a label and may go missing.
        if (StepResult r = recorderName(arguments, session.connection(), &recorder); !r.ok() && location)
            return r;
    }
    if (location) {
        archive.emplace(*location);
        QString error;
        if (!archive->open(&error))
            return {ExitStatus::Failure, Texts::tr("无法打开档案：%1").arg(error)};
    }

    Counters counters;
    if (StepResult r = readCounters(session, &counters); !r.ok())
        return r;
    std::optional<int> interval;
    if (StepResult r = readInterval(session, &interval); !r.ok())
        return r;
    MemoryRead read;
    if (StepResult r = readRecordMemory(session, counters, out, &read); !r.ok())
        return r;
    const Connection& c = session.connection();
    const DecodingResult decoded = decodeDownload(read.memory, counters.records, RecorderSession::kChannels);
    const RecordTable table = decodedTable(decoded, {int(c.sensor1Type), int(c.sensor2Type)});
    // The expected count is passed on only when the recorder reports records; at 0 the check gets
    // no number to compare with.
    const DownloadCheck check = checkDownload(
        table, interval, counters.records > 0 ? std::optional<int>(int(counters.records)) : std::nullopt);
    const QStringList problems = downloadProblems(read, check);
    const double seconds = clock.elapsed() / 1000.0;

    // From here the report goes by these flags and not by the arguments, since a file that was
    // asked for may not have been written.
    DownloadProducts done;
    StepResult result = writeProducts(arguments, read, decoded, table, problems.isEmpty(),
                                      archive ? &*archive : nullptr, recorder, &done);
    // A failure from writeProducts keeps its own status; the failed check takes over only when
    // there was none.
    if (result.ok() && !problems.isEmpty())
        result = {ExitStatus::CheckFailed,
                  Texts::tr("下载未通过检查：%1").arg(problems.join(Texts::tr("；")))};
    // The judgement of the readings, against the archive's profiles of the recorder when there is one; after
    // the download's own lines.
    const auto judge = [&](QJsonObject* json) -> StepResult {
        // Stays empty without an archive, so the analysis then runs without any profile.
        QVector<ProfileTimeline> timelines;
        if (archive) {
            const ArchiveProfiles profiles = archive->profiles(recorder);
            if (!profiles.ok)
                return {ExitStatus::Failure, Texts::tr("无法读取通道设置：%1").arg(profiles.error)};
            timelines = profiles.timelines();
        }
        // Kept in the archive, the records have their instants: the steps go by them, the times carry
        // offsets.
        if (done.import && done.import->ok) {
            RecordTable kept = table;
            kept.instants = done.import->instants;
            return reportAnalysis(kept, timelines, interval, recorder, arguments, out, json);
        }
        return reportAnalysis(table, timelines, interval, recorder, arguments, out, json);
    };
    // The first failure wins: the analysis sets the exit status only when the download itself was
    // Ok. Its output appears in either case.
    const auto judged = [&](const StepResult& r) { return result.ok() && !r.ok() ? r : result; };

    if (out.json()) {
        QJsonObject o{{"records", qint64(counters.records)},
                      {"pointer", qint64(counters.pointer)},
                      {"blocks", read.blocks},
                      {"blocksRead", read.blocks - int(read.failedBlocks.size())},
                      {"bytes", read.bytes},
                      {"seconds", qRound(seconds * 10) / 10.0},
                      {"decoded", table.rowCount()},
                      {"first", endJson(check, table, done.import, false)},
                      {"last", endJson(check, table, done.import, true)},
                      {"check", check.summary},
                      {"problems", QJsonArray::fromStringList(problems)}};
        // The keys from here on appear only when they apply, so a reader of the JSON must expect
        // them to be absent. An import exists only if an archive was opened, which makes archive->
        // valid here.
        if (done.import) {
            o.insert("archive", archive->name());
            o.insert("recorder", recorder);
            o.insert("stored", done.import->ok);
            if (done.import->ok) {
                o.insert("added", done.import->added);
                o.insert("present", done.import->present);
                o.insert("unreadable", done.import->unreadable);
            }
        }
        if (done.rawWritten)
            o.insert("raw", outputName(arguments.rawFile));
        if (done.csvWritten)
            o.insert("csv", outputName(arguments.csvFile));
        if (done.xlsxWritten)
            o.insert("xlsx", outputName(arguments.xlsxFile));
        if (arguments.analyse) {
            QJsonObject analysis;
            // Runs before the object is printed, because the analysis is nested in it; the text
            // output below adds its lines last instead.
            result = judged(judge(&analysis));
            o.insert("analysis", analysis);
        }
        out.object(o);
        return result;
    }
    out.line(Texts::tr("条数：%1，指针：%2").arg(counters.records).arg(counters.pointer));
    // Blocks that did not come are not counted as read: "读取：7/18 块".
    const QString blocks =
        read.failedBlocks.isEmpty()
            ? QString::number(read.blocks)
            : QStringLiteral("%1/%2").arg(read.blocks - read.failedBlocks.size()).arg(read.blocks);
    out.line(Texts::tr("读取：%1 块，%2 字节，%3 秒")
                 .arg(blocks, QString::number(read.bytes), QString::number(seconds, 'f', 1)));
    out.line(Texts::tr("检查：%1%2")
                 .arg(problems.isEmpty() ? Texts::tr("通过，") : Texts::tr("未通过，"), check.summary));
    // One arg() over every inserted text, so that a "%1" in a recorder's name stays as it is.
    if (done.import && done.import->ok)
        out.line(Texts::tr("档案：%1，记录仪“%2”：新增 %3 条，已有 %4 条，时间无效 %5 条")
                     .arg(archive->name(), recorder, QString::number(done.import->added),
                          QString::number(done.import->present), QString::number(done.import->unreadable)));
    else if (done.import)
        out.line(Texts::tr("档案：%1，记录仪“%2”：记录未存入").arg(archive->name(), recorder));
    if (done.csvWritten)
        out.line(Texts::tr("CSV：%1").arg(outputName(arguments.csvFile)));
    if (done.xlsxWritten)
        out.line(Texts::tr("EXCEL数据表：%1").arg(outputName(arguments.xlsxFile)));
    if (done.rawWritten)
        out.line(Texts::tr("原始数据：%1").arg(outputName(arguments.rawFile)));
    if (arguments.analyse)
        result = judged(judge(nullptr));
    return result;
}

namespace {
QList<QCommandLineOption> downloadOptions() {
    return {
        option::archive(),
        option::archiveSet(),
        {"recorder",
         ArgumentTexts::tr(
             "存入档案时记录仪的名称；默认取 recorders.set 中该串口和站号的名称，或“COM1-2号站”。"),
         "NAME"},
        option::csv(),
        {"xlsx", ArgumentTexts::tr("把解码后的记录写入该 EXCEL 数据表（与“处理并导出EXCEL”相同）。"), "FILE"},
        {"raw", ArgumentTexts::tr("把原始数据文本（与“数据源”区相同）写入该文件；- 为标准输出。"), "FILE"},
        {"analyse", ArgumentTexts::tr("下载后按档案中的通道设置判断记录（超限、报警、MKT）。")},
        option::failOnAlarm(),
        option::activation(),
        {"all", ArgumentTexts::tr("依次下载档案中登记的全部记录仪（不同串口的同时进行），每台一行结果。")},
        option::types(),
    };
}

// --all takes the register's ports and stations, and writes no files of one recorder; each recorder is
// judged as one is with --analyse.
QString siteDownloadOptions(const QCommandLineParser& parser) {
    // Refuses the first option set in this order: with both --csv and --port given, the message
    // names --port.
    for (const char* name : {"port", "station", "recorder", "csv", "xlsx", "raw", "types"}) {
        if (parser.isSet(name))
            return ArgumentTexts::tr("--all 不与 --%1 同用：登记给出每台记录仪的串口和站号")
                .arg(QLatin1String(name));
    }
    // An --archive with an empty value counts as not given, so the archive must come from a real
    // file name or the set.
    if (parser.value("archive").isEmpty() && !parser.isSet("archive-set"))
        return ArgumentTexts::tr("--all 需要 --archive FILE 或 --archive-set");
    return {};
}

// Returns the reason for a refusal, or an empty string when the options hold. The first problem
// found is the one reported.
QString readDownloadOptions(const QCommandLineParser& parser, const QStringList&, CliArguments* a) {
    a->rawFile = parser.value("raw");
    a->xlsxFile = parser.value("xlsx");
    a->analyse = parser.isSet("analyse");
    QString reason;
    if (!analysisOptions(parser, a, &reason))
        return reason;
    // Must follow analysisOptions, which gets the arguments to fill before failOnAlarm is tested.
    // An alarm can only come from an analysis, so the flag alone is refused rather than ignored.
    if (a->failOnAlarm && !a->analyse)
        return ArgumentTexts::tr("--fail-on-alarm 需要 --analyse");
    a->all = parser.isSet("all");
    if (!typesOption(parser, a, &reason))
        return reason;
    if (a->all) {
        if (reason = siteDownloadOptions(parser); !reason.isEmpty())
            return reason;
    }
    a->csvFile = parser.value("csv");
    return recordArchiveOptions(parser, a);
}
} // namespace

const SubcommandOptions& downloadSubcommand() {
    // Built at the first call and kept to the end of the program, so the reference stays valid.
    // QT_TRANSLATE_NOOP only marks the description for translation; the lookup is left to the code
    // that shows it.
    static const SubcommandOptions declared{
        CliArguments::Command::Download,
        "download",
        QT_TRANSLATE_NOOP("kt::CliArguments",
                          "读取全部记录，解码，检查，存入档案，写出 CSV、EXCEL 数据表和原始数据"),
        true,
        1,
        downloadOptions,
        readDownloadOptions};
    return declared;
}

} // namespace kt
