/*
 * Reads the record memory block by block from address 0 and shows it in the window as it comes in.
 * The command runs in phases: the counters are read first if this station's are not known yet,
 * then the download runs inside a command scope, and the decoding pass follows once that scope has
 * ended. RecordMemory runs the block loop and calls back here, where page.txt, the raw data area
 * and the progress are brought up to date. The shown byte count, the clock and the log flag belong
 * to one download and are set anew before it starts.
 */
#include "app/fastdownload.h"

#include "app/mainmodel.h"
#include "app/recordcommands.h"
#include "link/hextext.h"
#include "link/registermap.h"
#include "model/measurementtypes.h"
#include "model/numbertext.h"
#include "model/programenvironment.h"
#include "model/settingsfiles.h"
#include "model/textfiles.h"
#include "session/recorderstate.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <algorithm>
#include <QCoreApplication>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::FastDownload)
};
Q_LOGGING_CATEGORY(lcFastRead, "kt.records.fastread")

QString commandName() {
    return Texts::tr("快速读取全部记录");
}

QString caption() {
    return Texts::tr("系统提示");
}

} // namespace

FastDownload::FastDownload(MainModel& model, Link& link, const ProgramEnvironment& env,
                           RecordCommands& records, const ChannelSetup& channels, const CommSettings& line,
                           const RecorderState& recorder)
    : m_model(model)
    , m_link(link)
    , m_env(env)
    , m_records(records)
    , m_channels(channels)
    , m_line(line)
    , m_recorder(recorder) {}

void FastDownload::wire() {
    m_model.setCommand("cmdFastRead", [this] { readAllRecordsFast(); });
}

// The port's settings text names the speed before its first comma: "19200,n,8,1" gives 19200. A
// text without a positive number there falls back to the line's configured speed, and then to
// 9600, so the timing is never built on a speed of 0 or less.
LineTiming FastDownload::lineTiming() const {
    bool ok = false;
    const int baud = m_link.port().settings().section(u',', 0, 0).toInt(&ok);
    if (ok && baud > 0)
        return {baud};
    return {m_line.baudRate > 0 ? m_line.baudRate : 9600};
}

void FastDownload::readAllRecordsFast() {
    // Refused while another command holds the port (the link tells the operator), before the counters are
    // read.
    if (m_link.busy()) {
        [[maybe_unused]] const auto refused = m_link.beginCommand(commandName());
        return;
    }
    // The counters of this station are read once the port is open (a station field that names none is
    // refused by the download itself); the fields keep what the operator put there after that read.
    if (const auto station = wholePart(m_model.text("txtStationID"));
        station && *station >= 1 && *station <= 250 && !m_records.countersReadFrom(std::uint8_t(*station)) &&
        m_link.port().isOpen()) {
        // Nothing is returned by this call, so countersReadFrom() is asked again afterwards to
        // learn whether the read worked.
        m_records.cmdPoint_Click();
        if (!m_records.countersReadFrom(std::uint8_t(*station))) {
            // The pages of a recorder read before do not stand for this one.
            m_model.setText("txtRecPages", {});
            m_model.note(Texts::tr("“%1”未执行：%2").arg(commandName(), m_records.countersProblem()));
            return;
        }
    }
    // Declared outside the inner block because the scope must be destroyed before the next command
    // is triggered. It stays false on each early end, so a stopped or failed download is not
    // decoded.
    bool complete = false;
    {
        const auto scope = m_link.beginCommand(commandName());
        if (!scope)
            return;
        complete = download();
    }
    // The decoding pass is a command of its own: it runs once the port is free again.
    if (complete && m_model.hasCommand("Command3"))
        m_model.trigger("Command3");
}

// The checks that can refuse stand before the first field is emptied, so a closed port or a
// pointer that is no number leaves the previous raw text in place.
bool FastDownload::download() {
    if (!m_link.port().isOpen()) {
        m_model.note(Texts::tr("串口未打开，“%1”未执行").arg(commandName()));
        return false;
    }
    const QString pointerText = m_model.text("txtRecPoint");
    const auto pointer = wholePart(pointerText);
    if (!pointer) {
        m_model.note(Texts::tr("“指针”的内容“%1”不是数字，“%2”未执行").arg(pointerText, commandName()));
        return false;
    }
    QString problem;
    const FastReadSettings settings = FastReadSettings::load(m_env, &problem);
    if (!problem.isEmpty())
        m_model.note(problem);
    const FastReadPlan plan = FastReadPlan::make(*pointer, settings.blockRegisters);
    // The download goes on after this message, with the blocks that can be reached. The last
    // address follows from the plan: 512 blocks of 128 bytes would end at 512 * 128 - 1 = 65535.
    if (!plan.reachesAll()) {
        m_model.showMessage(
            {caption(),
             Texts::tr("指针%1超出16位地址：地址65536起的记录无法读取。将读取%2块（地址0到%3）。")
                 .arg(plan.pointer)
                 .arg(plan.blocks)
                 .arg(plan.blocks * plan.blockBytes - 1),
             Message::Icon::Warning,
             {}});
    }

    // Cleared for each download, so that the first page.txt failure of this one is noted again.
    m_logReported = false;
    m_model.timer3().stop(); // a running item download would add its records to the text
    // The goOn callback below answers with keepsReading(), so the reading state is set before the
    // first block.
    m_records.startReading();
    m_model.setText("txtReceive", {});
    m_model.setText("txtHaveDone", {});
    m_model.setVisible("PicCounter", true);
    m_model.setVisible("prgFastRead", true);

    // Goes together with emptying txtReceive above: blockDone() works out what to append or cut
    // from this count, and would cut or skip the wrong text if only one of the two were reset.
    m_shownBytes = 0;
    MemoryReadOptions options;
    options.timing = lineTiming();
    options.recordBytes = recordBytes(m_channels.channelCount);
    options.goOnAfterFailure = settings.goOnAfterFailure;
    options.retries = Retries{kRetries};
    options.goOn = [this](std::int64_t block) {
        m_model.setText("lblCountIC", QString::number(block));
        return m_records.keepsReading();
    };
    // The callback below holds the plan and this log by reference. Both are locals that outlast
    // readMemory(), so the options must not be kept beyond this function.
    PageLog pageLog(m_env);
    options.blockDone = [&](std::int64_t, const QByteArray& data, bool failed, const MemoryDownload& soFar) {
        blockDone(plan, data, failed, soFar, pageLog);
    };
    m_clock.start();
    // Draws the bar and its text before the first block is in, from an empty result and no elapsed
    // time.
    showProgress(plan, {}, 0);
    RecordMemory memory(m_link, m_recorder.station());
    const MemoryDownload read = memory.readMemory(plan, options);
    // Only Complete leaves the switch and reaches the summary; every other end returns false.
    switch (read.end) {
    case MemoryDownload::End::Complete:
        break;
    case MemoryDownload::End::Stopped:
        finish(Texts::tr("读取已停止：%1").arg(readSoFar(plan, read)), false);
        return false;
    case MemoryDownload::End::Failed:
        m_model.showMessage(
            {caption(),
             Texts::tr("%1读取失败（%2，已重试%3次），读取停止。%4")
                 .arg(memoryBlockName(plan, read.lastBlock), memoryFailureText(read.lastStatus))
                 .arg(kRetries)
                 .arg(readSoFar(plan, read)),
             Message::Icon::Warning,
             {}});
        finish(Texts::tr("读取失败：%1").arg(memoryBlockName(plan, read.lastBlock)), false);
        return false;
    case MemoryDownload::End::PortLost:
        m_model.showMessage({caption(),
                             Texts::tr("串口已断开，%1未读取，读取停止。%2")
                                 .arg(memoryBlockName(plan, read.lastBlock), readSoFar(plan, read)),
                             Message::Icon::Warning,
                             {}});
        finish(Texts::tr("读取中断：串口已断开"), false);
        return false;
    case MemoryDownload::End::Refused:
        finish(Texts::tr("读取停止：%1未发送").arg(memoryBlockName(plan, read.lastBlock)), false);
        return false;
    // The one end that returns without finish(): no text is written and no message shown.
    case MemoryDownload::End::Closing:
        return false;
    }

    // The blocks done include those passed over, so the holes are taken off: 100 done with 2 holes
    // are reported as 98 read. The time is rounded to whole seconds, 12600 ms giving 13.
    QString end = Texts::tr("读取完成：%1 块，%2 字节，%3 秒，重试 %4 次")
                      .arg(read.blocksDone - read.holes.size())
                      .arg(read.bytesRead)
                      .arg(qRound(double(m_clock.elapsed()) / 1000.0))
                      .arg(read.retries);
    // A download with holes still counts as complete: it gets a warning that names the missing
    // blocks, and the decoding pass runs on what was read.
    if (!read.holes.isEmpty()) {
        QStringList names;
        for (const MemoryHole& hole : read.holes)
            names << memoryBlockName(plan, hole.block);
        end += Texts::tr("；未读取%1块：%2，缺块两侧不完整的记录已略去")
                   .arg(read.holes.size())
                   .arg(names.join(u'、'));
        m_model.showMessage({caption(), end, Message::Icon::Warning, {}});
    }
    finish(end, true);
    return true;
}

void FastDownload::blockDone(const FastReadPlan& plan, const QByteArray& data, bool failed,
                             const MemoryDownload& soFar, PageLog& pageLog) {
    // The block's line in page.txt; empty, as for a read without a reply, when it failed.
    logPage(pageLog, failed ? QString() : ShowHex(data));
    // The raw data area follows the download's bytes: a read block adds its bytes, a hole takes back the
    // start of the record it cuts.
    const qsizetype shown = std::exchange(m_shownBytes, soFar.bytes.size());
    // Only the new tail is converted: with 256 bytes shown and 512 now held, the last 256 are
    // appended. Equal sizes leave the text as it is.
    if (soFar.bytes.size() > shown) {
        m_model.appendText("txtReceive", ShowHex(QByteArrayView(soFar.bytes).sliced(shown)));
    } else if (soFar.bytes.size() < shown) {
        QString text = m_model.text("txtReceive");
        // Relies on ShowHex() giving three characters for each byte: taking back 5 bytes cuts 15
        // characters from the end.
        text.chop(3 * (shown - soFar.bytes.size()));
        m_model.setText("txtReceive", text);
    }
    // A failure that ends the read leaves the progress at the block before it; finish() then hides
    // the bar.
    if (!failed || soFar.end == MemoryDownload::End::Complete)
        showProgress(plan, soFar, m_clock.elapsed());
}

// The bar takes its position as a text of done and total blocks, such as "12/512".
void FastDownload::showProgress(const FastReadPlan& plan, const MemoryDownload& soFar, qint64 elapsedMs) {
    m_model.setText("prgFastRead", QStringLiteral("%1/%2").arg(soFar.blocksDone).arg(plan.blocks));
    m_model.setText("lblFastRead", memoryProgressText(plan, soFar, elapsedMs));
}

// No blocks are handled first, as the range would otherwise end at address -1. With 3 blocks of
// 256 bytes it runs from 0 to 767. The range also spans blocks passed over, which is why their
// number is added when there are any.
QString FastDownload::readSoFar(const FastReadPlan& plan, const MemoryDownload& soFar) const {
    if (soFar.blocksDone == 0)
        return Texts::tr("尚未读取任何数据。");
    QString text = Texts::tr("已读取%1块（地址0到%2，%3字节）")
                       .arg(soFar.blocksDone)
                       .arg(soFar.blocksDone * plan.blockBytes - 1)
                       .arg(soFar.bytesRead);
    if (!soFar.holes.isEmpty())
        text += Texts::tr("，其中%1块未读取").arg(soFar.holes.size());
    return text + u'。';
}

// Common end of a download: the counter picture goes, the bar stays only when asked for, and the
// same text goes to the progress label and the status line.
void FastDownload::finish(const QString& text, bool showBar) {
    m_model.setVisible("PicCounter", false);
    m_model.setVisible("prgFastRead", showBar);
    m_model.setText("lblFastRead", text);
    m_model.note(text);
}

// A failed append does not stop the download. Each failure goes to the log, but only the first is
// noted to the operator, since a full disk would otherwise repeat the note for every block.
void FastDownload::logPage(PageLog& pageLog, const QString& page) {
    QString error;
    if (pageLog.append(page, &error))
        return;
    qCWarning(lcFastRead).noquote() << "cannot append to" << m_env.filePath(QStringLiteral("page.txt"))
                                    << error;
    if (!m_logReported)
        m_model.note(Texts::tr("无法写入page.txt（%1），读取继续进行").arg(error));
    m_logReported = true;
}

} // namespace kt
