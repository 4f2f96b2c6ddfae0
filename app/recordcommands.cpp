/*
 * Reads counters and stored records from the recorder and puts them into the model's fields and
 * two log files. Commands first take a scope from the link and do nothing without one. The read by
 * pages is a single loop that pauses between blocks, while the read of all records advances by one
 * record per timer3 tick and keeps its totals in m_itemRun. Both watch or set m_keepReading, and
 * single reads and ticks share the checks in gateSingleRead. ReadRecordPage is the one path to the
 * record memory, and m_lastPageStatus tells its caller how the read went.
 */
#include "app/recordcommands.h"

#include "app/linkpresenter.h"
#include "app/mainmodel.h"
#include "device/deviceservice.h"
#include "link/hextext.h"
#include "link/link.h"
#include "link/registermap.h"
#include "model/measurementtypes.h"
#include "model/numbertext.h"
#include "model/programenvironment.h"
#include "model/textfiles.h"
#include "records/itemline.h"
#include "records/recordmemory.h"
#include "records/timeleft.h"
#include "session/recorderstate.h"

#include <QLoggingCategory>

#include <algorithm>
#include <limits>
#include <QCoreApplication>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::RecordCommands)
};
Q_LOGGING_CATEGORY(lcRecordDownload, "kt.records.download")

const QString kPageFile = QStringLiteral("page.txt");
const QString kDataFile = QStringLiteral("data.txt");
// Waited after each block of the read by pages, the last one included.
constexpr std::int32_t kBlockPauseMs = 600;

// Division in C++ truncates towards zero, which is wrong for negative pointers here: -1 / 100 is
// 0, while this gives -1. The divisor must not be 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The text goes between the quotes unchanged; quotes inside it are not escaped.
QByteArray quotedLine(const QString& text) {
    return (u'"' + text + u'"' + QStringLiteral("\r\n")).toUtf8();
}
} // namespace

RecordCommands::RecordCommands(MainModel& model, Link& link, const ProgramEnvironment& env,
                               const ChannelSetup& channels, const RecorderState& recorder)
    : m_model(model)
    , m_link(link)
    , m_env(env)
    , m_channels(channels)
    , m_recorder(recorder) {}

void RecordCommands::wire() {
    m_model.setCommand("cmdPoint", [this] { cmdPoint_Click(); });
    m_model.setCommand("cmdWriteREC", [this] { cmdWriteREC_Click(); });
    m_model.setCommand("cmdClearRecCount", [this] { cmdClearRecCount_Click(); });
    m_model.setCommand("Command1", [this] { Command1_Click(); });
    m_model.setCommand("Command2", [this] { Command2_Click(); });
    m_model.setCommand("CmdReadByPage", [this] { CmdReadByPage_Click(); });
    m_model.setCommand("cmdStopGet", [this] { cmdStopGet_Click(); });
    m_model.setCommand("cmdReadOneRec", [this] { cmdReadOneRec_Click(); });
    m_model.setCommand("cmdRedall", [this] { cmdRedall_Click(); });
    // m_receiver is the context object of both connections, so they end when it is destroyed.
    QObject::connect(&m_model.timer3(), &QTimer::timeout, &m_receiver, [this] { Timer3_Timer(); });
    // A lost port ends the downloads: the blocks and ticks left would only wait and log empty reads.
    QObject::connect(&m_link, &Link::portLost, &m_receiver, [this] {
        // Copied before stopReading(), so that the page loop can later tell a lost port from a
        // stop by the operator.
        m_portLostWhileReading = m_keepReading;
        stopReading();
        endItemDownload();
        forgetCounters();
    });
}

// An empty m_countersStation equals no station, so the answer is false until a counter read has
// fully succeeded.
bool RecordCommands::countersReadFrom(std::uint8_t station) const {
    return m_countersStation == station;
}

// The station and the problem text change together: either a station is set and the text is empty,
// or the text says why the counters cannot be used.
void RecordCommands::forgetCounters() {
    m_countersStation.reset();
    m_countersProblem = Texts::tr("尚未读取记录信息");
}

Station RecordCommands::station() const {
    return m_recorder.station();
}

void RecordCommands::cmdPoint_Click() {
    const auto scope = m_link.beginCommand(Texts::tr("读记录信息"));
    if (!scope)
        return;
    clearExchangeTexts(m_model);
    m_model.setText("txtRecord", {});
    // The old counters are dropped before the port is checked, so a failure cannot leave them
    // looking current.
    m_countersStation.reset();
    // Stands if requirePort() fails; otherwise takeCounters() replaces it.
    m_countersProblem = Texts::tr("串口未打开");
    if (!m_link.requirePort())
        return;

    // When nothing went out (station field, port) the pointer request does not either; the page count
    // still follows from the pointer field.
    const Station target = station();
    takeCounters(target, DeviceService(m_link, target).counters());
}

// Shows whatever arrived, but accepts the counters for the station only when both replies are
// complete. The count is judged first, so if both requests fail the problem text names the count.
void RecordCommands::takeCounters(const Station& target, const RecordCounters& counters) {
    m_countersStation.reset();
    if (counters.records)
        m_model.setText("txtRecord", QString::number(*counters.records));
    m_countersProblem = Texts::tr("“读记录信息”未发送");
    if (counters.countStatus.sent()) {
        // A reply without a usable pointer empties the field; no reply at all leaves the earlier
        // value.
        if (counters.pointerStatus.replied())
            m_model.setText("txtRecPoint", counters.pointer ? QString::number(*counters.pointer) : QString());
        if (counters.countStatus.reply != ReplyStatus::Complete) {
            m_countersProblem =
                Texts::tr("记录条数的请求%1").arg(replyStatusText(counters.countStatus.reply));
        } else if (counters.pointerStatus.reply != ReplyStatus::Complete) {
            m_countersProblem =
                Texts::tr("记录指针的请求%1").arg(replyStatusText(counters.pointerStatus.reply));
        } else {
            // A complete reply comes from the station asked.
            m_countersStation = *target.byte;
            m_countersProblem.clear();
        }
    }

    // Works from the field, not from the reply, so an earlier value counts too. With 100 bytes a
    // page, pointer 250 gives 2 + 1 = 3 pages, and pointer 0 gives 1.
    if (const auto pointer = wholePart(m_model.text("txtRecPoint"))) {
        m_model.setText("txtRecPages",
                        QString::number(floorDiv(*pointer, pageBytes(m_channels.channelCount)) + 1));
    }
}

void RecordCommands::cmdWriteREC_Click() {
    const auto scope = m_link.beginCommand(Texts::tr("清指针"));
    if (!scope)
        return;
    DeviceService(m_link, station()).clearPointer();
}

void RecordCommands::cmdClearRecCount_Click() {
    const auto scope = m_link.beginCommand(Texts::tr("清条数"));
    if (!scope)
        return;
    DeviceService(m_link, station()).clearCount();
}

void RecordCommands::Command1_Click() {
    const auto scope = m_link.beginCommand(Texts::tr("手动记录"));
    if (!scope)
        return;
    DeviceService(m_link, station()).storeNow();
}

// Returns the bytes as hex text and logs the same text to page.txt. Without a reply the result is
// empty and nothing is logged. A reply that is not complete is still logged and returned, so a
// caller that needs whole data must check m_lastPageStatus.
QString RecordCommands::ReadRecordPage(std::int32_t startAddress, std::int32_t registerCount) {
    const MemoryPage read = RecordMemory(m_link, station()).readPage(startAddress, registerCount);
    // No reply is stored as Missing, whatever the reason, so that callers have a single value to
    // test.
    m_lastPageStatus = read.status.replied() ? read.status.reply : ReplyStatus::Missing;
    if (!read.status.replied())
        return {}; // nothing went out, or the program is closing and the read is incomplete
    QString page = ShowHex(read.data());
    appendLog(kPageFile, quotedLine(page));
    return page;
}

// Limits the count to blocks whose start address can be reached; the end of the last block is not
// considered. If a block had 256 bytes, 65535 / 256 + 1 = 256 blocks would remain, the last
// starting at 65280.
std::int64_t RecordCommands::readableBlocks(std::int64_t pages) {
    return std::clamp<std::int64_t>(pages, 0, kHighestByteAddress / kBlockBytes + 1);
}

void RecordCommands::Command2_Click() {
    const auto scope = m_link.beginCommand(Texts::tr("单页"));
    if (!scope)
        return;
    beginReports();
    const std::int64_t stride = pageBytes(m_channels.channelCount);
    std::int64_t n = 0;
    // For any other result the gate has already told the operator what is needed, or there is
    // nothing to read.
    if (gateSingleRead(Texts::tr("单页"), stride, &n) != Gate::Read)
        return;
    // Numbers count from 1. With a stride of 200, number 3 starts at byte 400 and spans 100
    // registers of two bytes.
    const std::int64_t address = (n - 1) * stride;
    const QString page = ReadRecordPage(std::int32_t(address), std::int32_t(stride / 2));
    m_model.setText("lblSearchAdd", QString::number(address));
    m_model.setText("lblCountIC", m_model.text("txtRecCount"));
    m_model.setText("txtState", page);
    appendRawText(page);
    // Moves on even when the read failed, so the next click reads the following page.
    m_model.setText("txtRecCount", QString::number(n + 1));
}

// Empties the text area and fills it block by block from address 0, using fixed blocks rather than
// the page size of the channel setup. The scope is held until the end, so timer ticks cannot read
// in between.
void RecordCommands::CmdReadByPage_Click() {
    const QString command = Texts::tr("按页读取所有记录");
    const auto scope = m_link.beginCommand(command);
    if (!scope)
        return;
    const QString pagesText = m_model.text("txtRecPages");
    const auto pages = roundedHalfEven(pagesText);
    if (!pages) {
        m_model.note(Texts::tr("“页数”的内容“%1”不是数字，“%2”未执行").arg(pagesText, command));
        return;
    }
    beginReports();
    m_model.timer3().stop(); // a running item download ends: its ticks would add records to the page text
    startReading();
    m_model.setText("txtReceive", {});
    m_model.setText("txtHaveDone", {});
    showDownloadStrip();

    // The loop still runs to *pages, not to this limit, so that the first block out of reach can
    // be reported.
    const std::int64_t readable = readableBlocks(*pages);
    // Progress takes int, so a larger page count is cut to the highest int and a negative one to
    // 0.
    const int total = int(std::clamp<std::int64_t>(*pages, 0, std::numeric_limits<int>::max()));
    std::int64_t blocksRead = 0;
    std::int64_t blocksSilent = 0;
    std::int64_t blocksInvalid = 0;
    qsizetype bytesRead = 0;
    const std::int64_t startMs = m_link.waiter().nowMs();
    for (std::int64_t i = 0; i < *pages; ++i) {
        m_model.setText("lblCountIC", QString::number(i));
        m_model.setProgress(int(i), total);
        m_model.setText("lblTimeLeft", timeLeftText(i, *pages, m_link.waiter().nowMs() - startMs));
        // Tested before the read, so i is exactly the number of blocks already read.
        if (!m_keepReading) {
            // A lost serial port ended it: the note of the loss stands. A gateway's port stays open when its
            // connection is lost, which ended it all the same.
            if (m_portLostWhileReading && m_link.port().isOpen())
                m_model.note(Texts::tr("读取中断：与网关的连接已断开，已读取 %1 / %2 块").arg(i).arg(*pages));
            else if (!m_portLostWhileReading && m_link.port().isOpen())
                m_model.note(Texts::tr("已停止：%1 / %2 块").arg(i).arg(*pages));
            break;
        }
        if (i >= readable) {
            m_model.note(
                Texts::tr("“%1”在第%2块前结束：起始地址%3超过65535，无法读取；已读取%4块（地址0到%5）")
                    .arg(command)
                    .arg(i + 1)
                    .arg(i * kBlockBytes)
                    .arg(i)
                    .arg(i * kBlockBytes - 1));
            break;
        }
        const QString page = ReadRecordPage(std::int32_t(i * kBlockBytes), kBlockRegisters);
        m_model.appendText("txtReceive", page);
        // Counts blocks asked for, failed ones included. A break before this line leaves it below
        // *pages, which suppresses the closing note.
        blocksRead = i + 1;
        bytesRead += page.size() / 3; // " XX" per byte
        // Silent and invalid exclude each other, so their sum is the number of failed blocks.
        blocksSilent += m_lastPageStatus == ReplyStatus::Missing ? 1 : 0;
        blocksInvalid +=
            m_lastPageStatus != ReplyStatus::Missing && m_lastPageStatus != ReplyStatus::Complete ? 1 : 0;
        // A block that failed shows at once: the count going on alone would look like a working download.
        if (m_lastPageStatus != ReplyStatus::Complete)
            m_model.setText("Label4(3)", Texts::tr("%1 块无应答或有误").arg(blocksSilent + blocksInvalid));
        // The last block is already counted here, so a wait that fails after it does not lose the
        // closing note.
        if (!m_link.WaitMs(kBlockPauseMs))
            break;
    }
    // Zero pages also match and report 0 blocks; a negative count does not match and ends without
    // a note.
    if (blocksRead == *pages && m_link.port().isOpen()) {
        // "完成" only when every block came back whole; otherwise what did not.
        if (blocksSilent == 0 && blocksInvalid == 0) {
            m_model.note(Texts::tr("读取完成：%1 块，%2 字节").arg(blocksRead).arg(bytesRead));
        } else {
            QStringList missing;
            if (blocksSilent > 0)
                missing << Texts::tr("%1 块无应答").arg(blocksSilent);
            if (blocksInvalid > 0)
                missing << Texts::tr("%1 块应答不完整或有误").arg(blocksInvalid);
            m_model.note(Texts::tr("读取结束：%1 块中 %2").arg(blocksRead).arg(missing.join(u'，')));
        }
    }
    // Reached by every way out of the loop, so the strip does not stay behind after a break.
    m_model.setVisible("PicCounter", false);
    m_model.setProgress(0, 0);
    m_model.setText("lblTimeLeft", {});
}

void RecordCommands::showDownloadStrip() {
    // What the strip and the fast strip show of an earlier pass or download does not belong to this one.
    m_model.setText("Label5(0)", Texts::tr("已读取"));
    m_model.setText("Label4(3)", QStringLiteral(" "));
    m_model.setVisible("prgFastRead", false);
    m_model.setText("lblFastRead", {});
    m_model.setVisible("PicCounter", true);
}

// Takes no scope, because it must work while a read holds the link. The page loop sees the stop at
// its next check and writes its own note.
void RecordCommands::cmdStopGet_Click() {
    stopReading();
    // The note comes before endItemDownload(), which clears the totals it shows.
    if (m_itemRun.running && m_model.timer3().isActive())
        m_model.note(Texts::tr("已停止：%1 / %2 条")
                         .arg(m_itemRun.records)
                         .arg(m_recorder.wholeRecords().value_or(0)));
    endItemDownload();
}

void RecordCommands::cmdReadOneRec_Click() {
    const QString command = Texts::tr("单条");
    const auto scope = m_link.beginCommand(command);
    if (!scope)
        return;
    beginReports();
    // With fromTimer false the record does not count towards a running download, and a refused
    // field does not end one.
    readOneRecord(command, false);
}

void RecordCommands::cmdRedall_Click() {
    const QString command = Texts::tr("按条读取所有记录");
    const auto scope = m_link.beginCommand(command);
    if (!scope)
        return;
    // An empty count is let through: the ticks then find Gate::Idle and wait. Content that is not
    // a number is refused here, before the old text is cleared.
    if (!m_model.text("txtRecord").isEmpty() && !numberIn("txtRecord", Texts::tr("条数"), command))
        return;
    if (!numberIn("txtRecCount", Texts::tr("读取序号"), command))
        return;
    beginReports();
    // With the port closed the ticks still go through the records, each giving an empty line; the operator
    // is told why.
    m_link.requirePort();
    startReading();
    m_model.setText("txtReceive", {});
    m_model.setText("txtHaveDone", {});
    showDownloadStrip();
    // Totals start at zero with the time of the start; the reading itself begins with the first
    // tick. The scope ends with this function, leaving the link free for the ticks.
    m_itemRun = ItemRun{true, 0, 0, m_link.waiter().nowMs()};
    // The first record is therefore read half a second after the start.
    m_model.timer3().setInterval(500);
    m_model.timer3().start();
}

void RecordCommands::Timer3_Timer() {
    const QString command = Texts::tr("按条读取所有记录");
    const auto scope = m_link.beginTick();
    if (!scope) {
        // Another command holds the port, so nothing is read now. What needs no port is still done: with
        // no all-records read under way the timer runs since the window opened and its first tick ends it
        // (the command may have emptied txtRecord meanwhile); during one, the checks of txtRecord and
        // txtRecCount that end it run, and the read waits for a later tick.
        if (!m_keepReading) {
            m_model.timer3().stop();
            return;
        }
        // Needed only as an argument; the gate is called here for its side effects.
        std::int64_t n = 0;
        gateItemRead(command, true, &n);
        return;
    }
    readOneRecord(command, true);
}

// Adds to gateSingleRead what matters for a timer run: a refusal ends the download, and reaching
// the end writes the totals. For a button press the result is passed on without either.
RecordCommands::Gate RecordCommands::gateItemRead(const QString& command, bool fromTimer, std::int64_t* n) {
    const ItemRun run = m_itemRun; // the gate ends the run when no record is left
    const Gate gate = gateSingleRead(command, recordBytes(m_channels.channelCount), n);
    if (gate == Gate::Refused && fromTimer)
        endItemDownload(); // the next ticks would refuse the same fields again
    if (gate == Gate::Finished && fromTimer && run.running)
        m_model.note(Texts::tr("读取完成：%1 条，%2 字节").arg(run.records).arg(run.bytes));
    return gate;
}

// Decides whether the record or page in txtRecCount can be read. Idle means the count is empty and
// nothing is said, Refused means a note was written, and Finished means no record is left and the
// download has been ended. *n is set only for Read.
RecordCommands::Gate RecordCommands::gateSingleRead(const QString& command, std::int64_t stride,
                                                    std::int64_t* n) {
    if (m_model.text("txtRecord").isEmpty())
        return Gate::Idle;
    const auto records = numberIn("txtRecord", Texts::tr("条数"), command);
    if (!records)
        return Gate::Refused;
    const auto number = numberIn("txtRecCount", Texts::tr("读取序号"), command);
    if (!number)
        return Gate::Refused;
    // With 5 records, number 5 is read and number 6 finishes. The test for 0 is needed because
    // number 0 is not above a count of 0 and would be refused below instead.
    if (*records < *number || *records == 0) {
        endItemDownload();
        return Gate::Finished;
    }
    if (*number < 1) {
        m_model.note(Texts::tr("读取序号%1无效：从1开始计数，“%2”未执行").arg(*number).arg(command));
        return Gate::Refused;
    }
    const std::int64_t address = (*number - 1) * stride;
    // Only the start address is limited. With a stride of 32, number 2048 starts at 65504 and
    // passes, while 2049 starts at 65536 and is refused.
    if (address > kHighestByteAddress) {
        m_model.note(Texts::tr("读取序号%1的起始地址%2超过65535，无法读取，“%3”未执行")
                         .arg(*number)
                         .arg(address)
                         .arg(command));
        return Gate::Refused;
    }
    *n = *number;
    return Gate::Read;
}

// Reads one record, shows and logs it, and advances txtRecCount. That field is the only position
// the download keeps: each tick takes it up again, so a change to it moves the download.
void RecordCommands::readOneRecord(const QString& command, bool fromTimer) {
    const std::int64_t stride = recordBytes(m_channels.channelCount);
    std::int64_t n = 0;
    if (gateItemRead(command, fromTimer, &n) != Gate::Read)
        return;
    const std::int64_t address = (n - 1) * stride;
    const QString record = ReadRecordPage(std::int32_t(address), std::int32_t(stride / 2));
    m_model.setText("lblSearchAdd", QString::number(address));
    m_model.appendText("txtHaveDone", DoneData(record) + QStringLiteral("\r\n"));
    appendLog(kDataFile, quotedLine(m_model.text("txtHaveDone")));
    // Copied before the field advances below, so the label names the record just read.
    m_model.setText("lblCountIC", m_model.text("txtRecCount"));
    // Tested again after the read, because a port lost meanwhile ends the run; its cleared
    // progress must not come back.
    if (fromTimer && m_itemRun.running) {
        ++m_itemRun.records;
        m_itemRun.bytes += record.size() / 3; // " XX" per byte
        const auto records = m_recorder.wholeRecords().value_or(0);
        // Progress shows the place among all records, while the time left counts this run alone.
        // Started at 3 of 10, the first record gives progress 3 / 10 and a run of 1 + 7 = 8
        // records.
        m_model.setProgress(int(n),
                            int(std::clamp<std::int64_t>(records, 0, std::numeric_limits<int>::max())));
        // The records this run still reads: from the one it started at to the last one.
        m_model.setText("lblTimeLeft",
                        timeLeftText(m_itemRun.records,
                                     m_itemRun.records + std::max<std::int64_t>(records - n, 0),
                                     m_link.waiter().nowMs() - m_itemRun.startMs));
    }
    m_model.setText("txtState", record);
    appendRawText(record);
    // A failed read advances too, so the download goes on. After the last record the number
    // exceeds the count, and the next tick finishes.
    m_model.setText("txtRecCount", QString::number(n + 1));
}

// Trims the existing text before adding, but leaves the new piece as it is, because its leading
// space separates the bytes: " 01 02" and " 03" give "01 02 03".
void RecordCommands::appendRawText(const QString& piece) {
    const QString current = m_model.text("txtReceive");
    if (current.startsWith(u' ') || current.endsWith(u' '))
        m_model.setText("txtReceive", trimSpaces(current) + piece);
    else
        m_model.appendText("txtReceive", piece);
}

// A failed write never stops the reading. Each failure goes to the log, but the operator gets a
// note only for the first one of a file, which m_reportedFiles remembers.
void RecordCommands::appendLog(const QString& fileName, const QByteArray& bytes) {
    QString error;
    if (appendToFile(m_env.filePath(fileName), bytes, &error))
        return;
    qCWarning(lcRecordDownload).noquote() << "cannot append to" << m_env.filePath(fileName) << error;
    if (m_reportedFiles.contains(fileName))
        return;
    m_reportedFiles.insert(fileName);
    m_model.note(Texts::tr("无法写入%1（%2），读取继续进行").arg(fileName, error));
}

// May be called with no download running; the strip is hidden and the timer stopped all the same.
void RecordCommands::endItemDownload() {
    m_model.setVisible("PicCounter", false);
    m_model.timer3().stop();
    // Progress and time left also serve the read by pages, so they are cleared only when an item
    // download was using them.
    if (m_itemRun.running) {
        m_model.setProgress(0, 0);
        m_model.setText("lblTimeLeft", {});
    }
    // Comes last, since the test above still needs the running flag.
    m_itemRun = {};
}

// Writes the note itself when the field holds no number, so callers only have to return.
std::optional<std::int64_t> RecordCommands::numberIn(FieldName field, const QString& label,
                                                     const QString& command) {
    const QString text = m_model.text(field);
    const auto value = wholePart(text);
    if (!value)
        m_model.note(Texts::tr("“%1”的内容“%2”不是数字，“%3”未执行").arg(label, text, command));
    return value;
}

} // namespace kt
