#include "cli/download.h"

#include "cli/clilog.h"
#include "cli/output.h"
#include "cli/subcommands.h"
#include "model/textfiles.h"
#include "records/exportfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

namespace kt {

namespace {
// The blocks of the all-pages download that hold bytes 0 to pointer − 1.
std::int64_t blocksFor(std::int64_t pointer) {
    const std::int64_t blocks =
        (std::max<std::int64_t>(pointer, 0) + RecordCommands::kBlockBytes - 1) / RecordCommands::kBlockBytes;
    return RecordCommands::readableBlocks(blocks);
}

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(path));
}
} // namespace

StepResult readRecordMemory(RecorderSession& session, const Counters& counters, Output& out,
                            MemoryRead* read) {
    MainModel& m = session.model();
    read->blocks = int(blocksFor(counters.pointer));
    // The all-pages download reads as many blocks as the page field says: the blocks that hold the records.
    m.setText("txtRecPages", QString::number(read->blocks));
    const QMetaObject::Connection progress =
        QObject::connect(&m, &MainModel::textChanged, [&](const QString& name, const QString& text) {
            if (name == u"lblCountIC")
                out.progress(QStringLiteral("读取第 %1/%2 块").arg(text.toInt() + 1).arg(read->blocks));
        });
    // The counter starts at the field's "0", which the first block leaves as it is.
    if (read->blocks > 0)
        out.progress(QStringLiteral("读取第 1/%1 块").arg(read->blocks));
    const QList<Exchange> exchanges = session.run("CmdReadByPage");
    QObject::disconnect(progress);
    out.endProgress();
    if (session.portLost())
        return {ExitStatus::PortNotOpened,
                QStringLiteral("串口 %1 已断开：%2")
                    .arg(session.connection().portLabel(), session.portLostReason())};
    if (session.stopRequested())
        return {ExitStatus::Failure,
                QStringLiteral("已中止：读取了 %1 块中的 %2 块").arg(read->blocks).arg(exchanges.size())};

    read->rawText = m.text("txtReceive");
    judgeBlocks(exchanges, RecordCommands::kBlockBytes, read);
    return {};
}

void judgeBlocks(const QList<Exchange>& exchanges, int blockBytes, MemoryRead* read) {
    // The last word on each block: a retry that got its reply makes up for the reads before it.
    QMap<int, QString> problems;
    for (int i = 0; i < read->blocks; ++i)
        problems.insert(i * blockBytes, QStringLiteral("未读取"));
    for (const Exchange& e : exchanges) {
        if (e.request.size() < 8 || e.request.at(1) != 0x04)
            continue;
        const int address = std::uint8_t(e.request.at(2)) * 256 + std::uint8_t(e.request.at(3));
        if (e.complete()) {
            read->bytes += e.reply.size() - 5;
            problems.remove(address);
        } else if (problems.contains(address)) {
            problems.insert(address, e.problem());
        }
    }
    for (auto it = problems.cbegin(); it != problems.cend(); ++it)
        read->failedBlocks << QStringLiteral("第 %1 块（地址 %2）：%3")
                                  .arg(it.key() / blockBytes + 1)
                                  .arg(it.key())
                                  .arg(*it);
}

DecodingResult decodeDownload(const QString& rawText, std::int64_t records, int channelCount) {
    DecodingCallbacks callbacks;
    callbacks.recordLimit = [records] { return std::optional<double>(double(records)); };
    return decodeRecords(rawText, channelCount, callbacks);
}

QStringList downloadProblems(const Counters& counters, const MemoryRead& read,
                             const DecodingResult& decoded) {
    QStringList problems = read.failedBlocks;
    if (decoded.rows.size() != counters.records)
        problems << QStringLiteral("解码出 %1 条记录，记录仪有 %2 条")
                        .arg(decoded.rows.size())
                        .arg(counters.records);
    return problems;
}

StepResult runDownload(RecorderSession& session, const CliArguments& arguments, Output& out) {
    QElapsedTimer clock;
    clock.start();
    Counters counters;
    if (StepResult r = readCounters(session, &counters); !r.ok())
        return r;
    MemoryRead read;
    if (StepResult r = readRecordMemory(session, counters, out, &read); !r.ok())
        return r;
    const DecodingResult decoded =
        decodeDownload(read.rawText, counters.records, session.model().channelCount);
    const QStringList problems = downloadProblems(counters, read, decoded);
    const double seconds = clock.elapsed() / 1000.0;

    StepResult result;
    QString error;
    // The raw text is written even when the check failed: it is what came, for a look or a second decoding.
    bool rawWritten = false;
    if (!arguments.rawFile.isEmpty()) {
        rawWritten = writeFileAtomically(arguments.rawFile, read.rawText.toUtf8(), &error);
        if (!rawWritten)
            result = {
                ExitStatus::Failure,
                QStringLiteral("无法写入原始数据文件 %1：%2").arg(nativePath(arguments.rawFile), error)};
    }
    if (result.ok() && !problems.isEmpty())
        result = {ExitStatus::CheckFailed,
                  QStringLiteral("下载未通过检查：%1").arg(problems.join(QStringLiteral("；")))};
    bool xlsxWritten = false;
    if (result.ok() && !arguments.xlsxFile.isEmpty()) {
        xlsxWritten = writeRecordWorkbook(arguments.xlsxFile, session.model().channelCount, decoded, &error);
        if (!xlsxWritten)
            result = {
                ExitStatus::Failure,
                QStringLiteral("无法写入EXCEL数据表 %1：%2").arg(nativePath(arguments.xlsxFile), error)};
    }

    const QString first =
        decoded.rows.isEmpty() ? QString() : decoded.recordTimes.at(decoded.rows.constFirst().chunk);
    const QString last =
        decoded.rows.isEmpty() ? QString() : decoded.recordTimes.at(decoded.rows.constLast().chunk);
    if (out.json()) {
        QJsonObject o{{"records", qint64(counters.records)},
                      {"pointer", qint64(counters.pointer)},
                      {"blocks", read.blocks},
                      {"bytes", read.bytes},
                      {"seconds", qRound(seconds * 10) / 10.0},
                      {"decoded", int(decoded.rows.size())},
                      {"first", first.isEmpty() ? QJsonValue() : QJsonValue(first)},
                      {"last", last.isEmpty() ? QJsonValue() : QJsonValue(last)},
                      {"problems", QJsonArray::fromStringList(problems)}};
        if (rawWritten)
            o.insert("raw", nativePath(arguments.rawFile));
        if (xlsxWritten)
            o.insert("xlsx", nativePath(arguments.xlsxFile));
        out.object(o);
        return result;
    }
    out.line(QStringLiteral("条数：%1，指针：%2").arg(counters.records).arg(counters.pointer));
    out.line(QStringLiteral("读取：%1 块，%2 字节，%3 秒")
                 .arg(read.blocks)
                 .arg(read.bytes)
                 .arg(seconds, 0, 'f', 1));
    out.line(decoded.rows.isEmpty()
                 ? QStringLiteral("解码：0 条记录")
                 : QStringLiteral("解码：%1 条记录，%2 至 %3").arg(decoded.rows.size()).arg(first, last));
    out.line(problems.isEmpty() ? QStringLiteral("检查：通过") : QStringLiteral("检查：未通过"));
    if (rawWritten)
        out.line(QStringLiteral("原始数据：%1").arg(nativePath(arguments.rawFile)));
    if (xlsxWritten)
        out.line(QStringLiteral("EXCEL数据表：%1").arg(nativePath(arguments.xlsxFile)));
    return result;
}

} // namespace kt
