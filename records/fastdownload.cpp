/*
 * Downloads a recorder's memory over the serial link in equal blocks and then starts the decoding
 * command on the collected hex text. A click fetches the station's counters if needed; download()
 * turns the pointer field into a FastReadPlan and loops over its blocks, with readBlock sending
 * and retrying and the loop appending the text or leaving a hole. One Tally carries counts, holes
 * and bytes to skip from block to block. The command scope holds the port during the loop and must
 * end before decoding starts. A stop arrives through the model's keepReading flag, tested between
 * blocks.
 */
#include "records/fastdownload.h"

#include "link/hextext.h"
#include "link/registermap.h"
#include "model/mainmodel.h"
#include "model/numbertext.h"
#include "model/programenvironment.h"
#include "model/settingsfiles.h"
#include "model/textfiles.h"
#include "records/recordcommands.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <QCoreApplication>

namespace kt {

namespace {

// Lends the free functions below the translation context of FastDownload, so their texts are
// looked up together with those of the class.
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

// One start bit, eight data bits and one stop bit.
constexpr int kBitsPerByte = 10;
// A Modbus RTU read request: station, function, two bytes each for start address and register
// count, and two for the CRC.
constexpr int kRequestBytes = 8;

QString reasonOf(ReplyStatus status) {
    switch (status) {
    case ReplyStatus::Missing:
        return Texts::tr("无应答");
    case ReplyStatus::Short:
        return Texts::tr("应答不完整");
    case ReplyStatus::BadCrc:
        return Texts::tr("校验错误");
    case ReplyStatus::Exception:
        return Texts::tr("异常应答");
    case ReplyStatus::Unexpected:
        return Texts::tr("应答不符");
    case ReplyStatus::Complete:
        // Complete is no failure and ends in the empty string; readBlock asks only about the other
        // results.
        break;
    }
    return {};
}

QString blockName(const FastReadPlan& plan, std::int64_t block) {
    // Blocks are counted from 0 in the code and from 1 for the operator: with 200-byte blocks,
    // index 2 is shown as block 3, addresses 400 to 599.
    const std::int64_t start = plan.startOf(block);
    return Texts::tr("第%1块（地址%2到%3）").arg(block + 1).arg(start).arg(start + plan.blockBytes - 1);
}
} // namespace

FastReadSettings FastReadSettings::load(const ProgramEnvironment& env, QString* problem) {
    FastReadSettings settings;
    const QString path = env.filePath(QString::fromLatin1(kFileName));
    // A missing file is a normal case and gives the defaults without setting *problem.
    if (!QFileInfo::exists(path))
        return settings;
    QString error;
    const QByteArray content = readWholeFile(path, &error);
    const auto items = readSettingItems(content, 2);
    // The comparison with floor() refuses fractions such as 100.5, and also NaN, which equals
    // nothing. Both items are checked before either is stored, so a bad second item does not leave
    // the first in force.
    if (!items || (*items)[0] != std::floor((*items)[0]) || (*items)[0] < 1 ||
        (*items)[0] > kMaxReadRegisters || ((*items)[1] != 0 && (*items)[1] != 1)) {
        // The text spells out the defaults, 100 registers and stopping at a failure; it has to
        // change together with the initial values in FastReadSettings.
        if (problem)
            *problem = Texts::tr("%1无法使用（%2），按默认值读取：每块100个寄存器，失败即停止")
                           .arg(QString::fromLatin1(kFileName),
                                error.isEmpty() ? Texts::tr("应为“寄存器数,0或1”") : error);
        return settings;
    }
    settings.blockRegisters = int((*items)[0]);
    settings.goOnAfterFailure = (*items)[1] == 1;
    return settings;
}

FastReadPlan FastReadPlan::make(std::int64_t pointer, int blockRegisters) {
    FastReadPlan plan;
    plan.blockRegisters = blockRegisters;
    plan.blockBytes = blockRegisters * 2;
    // A negative pointer counts as 0, which gives a plan without blocks.
    plan.pointer = std::max<std::int64_t>(0, pointer);
    // Integer division rounded up: with 200-byte blocks, pointer 1000 gives 1199 / 200 = 5 blocks
    // and pointer 1001 gives 1200 / 200 = 6.
    plan.blocksNeeded = (plan.pointer + plan.blockBytes - 1) / plan.blockBytes;
    // A block counts as addressable when its first byte is, hence the + 1 for the block that
    // starts at address 0. This limit lets readBlock narrow the start address to 16 bits.
    plan.blocks = std::min(plan.blocksNeeded, kHighestByteAddress / plan.blockBytes + 1);
    return plan;
}

double LineTiming::exchangeMs(int registers) const {
    // 100 registers at 9600 bit/s: 8 request bytes and a 205-byte reply make 2130 bits, about
    // 221.9 ms.
    return double((kRequestBytes + readReplyLength(registers)) * kBitsPerByte) * 1000.0 / baud;
}

std::int32_t LineTiming::timeoutMs(int registers) const {
    // The 221.9 ms of 100 registers at 9600 bit/s round up to 222 and give 322 ms with the margin.
    // At 4800 bit/s, 444 + 100 is capped at 500.
    return std::min(kMaxTimeoutMs, std::int32_t(std::ceil(exchangeMs(registers))) + kMarginMs);
}

std::int32_t LineTiming::silentIntervalMs() const {
    // At 9600 bit/s, 35 bits take about 3.65 ms, so the pause is 4 ms.
    return std::int32_t(std::ceil(3.5 * kBitsPerByte * 1000.0 / baud));
}

FastDownload::FastDownload(MainModel& model, Link& link, const ProgramEnvironment& env,
                           RecordCommands& records)
    : m_model(model)
    , m_link(link)
    , m_env(env)
    , m_records(records) {}

void FastDownload::wire() {
    m_model.setCommand("cmdFastRead", [this] { cmdFastRead_Click(); });
}

LineTiming FastDownload::lineTiming() const {
    bool ok = false;
    // The speed is the first comma-separated field of the port's settings, 9600 in "9600,n,8,1".
    // The model's rate and then 9600 stand in when that field is no positive number, so the
    // divisions in LineTiming never meet a zero.
    const int baud = m_link.port().settings().section(u',', 0, 0).toInt(&ok);
    if (ok && baud > 0)
        return {baud};
    return {m_model.baudRate > 0 ? m_model.baudRate : 9600};
}

void FastDownload::cmdFastRead_Click() {
    // Refused while another command holds the port (the link tells the operator), before the counters are
    // read.
    if (m_link.busy()) {
        // Called only for the message it gives the operator; the result is dropped on purpose.
        [[maybe_unused]] const auto refused = m_link.beginCommand(commandName());
        return;
    }
    // The counters of this station are read once the port is open (a station field that names none is
    // refused by the download itself); the fields keep what the operator put there after that read.
    if (const auto station = wholePart(m_model.text("txtStationID"));
        station && *station >= 1 && *station <= 250 && !m_records.countersReadFrom(std::uint8_t(*station)) &&
        m_link.port().isOpen()) {
        // Runs before this command takes the port for itself. The second countersReadFrom call is
        // how its success is learned.
        m_records.cmdPoint_Click();
        if (!m_records.countersReadFrom(std::uint8_t(*station))) {
            // The pages of a recorder read before do not stand for this one.
            m_model.setText("txtRecPages", {});
            m_model.note(Texts::tr("“%1”未执行：%2").arg(commandName(), m_records.countersProblem()));
            return;
        }
    }
    // Declared outside the block so that the result outlives the scope object, whose end releases
    // the port.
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

bool FastDownload::download() {
    // The port and the pointer are checked before any field is cleared, so a refused download
    // leaves the text of the previous one in place.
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
    // A pointer past the reach of 16-bit addresses is only a warning: the blocks that can be
    // addressed are still read.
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

    // Reset for each download, so that a log file that cannot be written is noted once per
    // download.
    m_logReported = false;
    m_model.timer3().stop(); // a running item download would add its records to the text
    // Set before the loop, or a stop requested during an earlier download would end this one at
    // its first block.
    m_model.keepReading = true;
    m_model.setText("txtReceive", {});
    m_model.setText("txtHaveDone", {});
    m_model.setVisible("PicCounter", true);
    m_model.setVisible("prgFastRead", true);

    const LineTiming timing = lineTiming();
    qCInfo(lcFastRead) << plan.blocks << "blocks of" << plan.blockRegisters << "registers at" << timing.baud
                       << "bit/s, time-out" << timing.timeoutMs(plan.blockRegisters) << "ms";
    Tally tally;
    QElapsedTimer clock;
    clock.start();
    showProgress(plan, tally, 0);
    for (std::int64_t block = 0; block < plan.blocks; ++block) {
        m_model.setText("lblCountIC", QString::number(block));
        // A stop takes effect here, between blocks: the block under way first finishes, including
        // its retries. Returning false also keeps the decoding from starting.
        if (!m_model.keepReading) {
            finish(Texts::tr("读取已停止：%1").arg(readSoFar(plan, tally)), false);
            return false;
        }
        QString text;
        QString failure;
        switch (readBlock(plan, block, timing, tally, &text, &failure)) {
        case BlockEnd::Read:
            // Each byte takes three characters of the text, so 8 bytes to skip drop 24. The
            // exchange resets the count, so only the first block read after a hole is shortened.
            m_model.appendText("txtReceive", text.mid(qsizetype(3) * std::exchange(tally.skipBytes, 0)));
            ++tally.done;
            tally.bytes += plan.blockBytes;
            break;
        case BlockEnd::Failed:
            if (settings.goOnAfterFailure) {
                // The break leaves the switch, not the loop: progress is shown and the next block
                // follows.
                leaveHole(plan, block, tally);
                break;
            }
            m_model.showMessage({caption(),
                                 Texts::tr("%1读取失败（%2，已重试%3次），读取停止。%4")
                                     .arg(blockName(plan, block), failure)
                                     .arg(kRetries)
                                     .arg(readSoFar(plan, tally)),
                                 Message::Icon::Warning,
                                 {}});
            finish(Texts::tr("读取失败：%1").arg(blockName(plan, block)), false);
            return false;
        case BlockEnd::PortLost:
            m_model.showMessage({caption(),
                                 Texts::tr("串口已断开，%1未读取，读取停止。%2")
                                     .arg(blockName(plan, block), readSoFar(plan, tally)),
                                 Message::Icon::Warning,
                                 {}});
            finish(Texts::tr("读取中断：串口已断开"), false);
            return false;
        case BlockEnd::Refused:
            // No message box here, unlike the two cases above, because the link has already told
            // the operator.
            finish(Texts::tr("读取停止：%1未发送").arg(blockName(plan, block)), false);
            return false;
        case BlockEnd::Closing:
            // Leaves at once, without calling finish() or changing the model further.
            return false;
        }
        showProgress(plan, tally, clock.elapsed());
    }

    QString end = Texts::tr("读取完成：%1 块，%2 字节，%3 秒，重试 %4 次")
                      .arg(tally.done - tally.holes.size())
                      .arg(tally.bytes)
                      .arg(qRound(double(clock.elapsed()) / 1000.0))
                      .arg(tally.retries);
    if (!tally.holes.isEmpty()) {
        QStringList names;
        for (const std::int64_t hole : std::as_const(tally.holes))
            names << blockName(plan, hole);
        end += Texts::tr("；未读取%1块：%2，缺块两侧不完整的记录已略去")
                   .arg(tally.holes.size())
                   .arg(names.join(u'、'));
        m_model.showMessage({caption(), end, Message::Icon::Warning, {}});
    }
    // Holes still count as a completed download: true lets the decoding run on what was read.
    finish(end, true);
    return true;
}

void FastDownload::leaveHole(const FastReadPlan& plan, std::int64_t block, Tally& tally) {
    // Records lie at whole multiples of the record size from address 0. Those that the hole cuts are left
    // out on both sides, so that no record is made of bytes from before and after the hole.
    const int record = recordBytes(m_model.channelCount);
    const std::int64_t start = plan.startOf(block);
    // After a hole directly before this one the cut record is already gone from the text; chopping
    // again would remove whole records.
    const bool previousRead = block > 0 && (tally.holes.isEmpty() || tally.holes.last() != block - 1);
    // With records of 12 bytes and blocks of 200, a hole at block 1 starts at address 200. 200 %
    // 12 = 8, so the last 8 bytes read, 24 characters, belong to a record that the hole cuts.
    if (const std::int64_t cut = start % record; previousRead && cut > 0) {
        QString text = m_model.text("txtReceive");
        text.chop(3 * cut);
        m_model.setText("txtReceive", text);
    }
    // In the same example the hole ends before address 400, and 400 % 12 = 4 bytes of a record lie
    // in it; the next block skips the other 8. The outer % turns a full record into 0 when the
    // hole ends on a record boundary. A hole that follows directly overwrites the value.
    tally.skipBytes = int((record - (start + plan.blockBytes) % record) % record);
    tally.holes << block;
    ++tally.done;
}

FastDownload::BlockEnd FastDownload::readBlock(const FastReadPlan& plan, std::int64_t block,
                                               const LineTiming& timing, Tally& tally, QString* text,
                                               QString* failure) {
    // One exchange serves all attempts, so a retry repeats the same request with the same time-out
    // and station. The station field is read anew for each block.
    Link::Exchange exchange{Request::read(function::ReadInputRegisters, std::uint16_t(plan.startOf(block)),
                                          std::uint16_t(plan.blockRegisters)),
                            timing.timeoutMs(plan.blockRegisters)};
    exchange.clears = Link::Exchange::Clears::RequestText;
    exchange.shows = Link::Exchange::Shows::ReplyWithGoodCrc;
    exchange.endsWhenComplete = true;
    exchange.pauseMs = timing.silentIntervalMs();
    exchange.station = Station::fromText(m_model.text("txtStationID"));
    // Attempt 0 is the first read, so with kRetries = 3 a block is sent at most four times.
    for (int attempt = 0; attempt <= kRetries; ++attempt) {
        if (attempt > 0)
            ++tally.retries;
        const Link::Result result = m_link.exchange(exchange);
        switch (result.outcome) {
        case Link::Result::Outcome::Interrupted:
            return BlockEnd::Closing;
        case Link::Result::Outcome::PortClosed:
        case Link::Result::Outcome::NotSent:
            return BlockEnd::PortLost;
        case Link::Result::Outcome::Refused:
            return BlockEnd::Refused; // the link told the operator why
        case Link::Result::Outcome::Replied:
            break;
        }
        // Anything but a complete reply is tried again, an exception reply included. *failure
        // keeps the reason of the last attempt, which is the one the operator sees.
        if (result.status == ReplyStatus::Complete) {
            *text = ShowModbusDateHex(result.reply);
            // The log gets the whole block, before the caller drops bytes that belong to a cut
            // record.
            logPage(*text);
            return BlockEnd::Read;
        }
        *failure = reasonOf(result.status);
        qCInfo(lcFastRead).noquote() << "block" << block + 1 << "attempt" << attempt + 1 << *failure;
        // The port can close while a reply is awaited. Testing it here ends the block as PortLost
        // instead of spending the remaining retries and reporting a bad reply.
        if (!m_link.port().isOpen())
            return BlockEnd::PortLost;
    }
    logPage({}); // the block's line in page.txt, empty as for a read without a reply
    return BlockEnd::Failed;
}

void FastDownload::showProgress(const FastReadPlan& plan, const Tally& tally, qint64 elapsedMs) {
    m_model.setText("prgFastRead", QStringLiteral("%1/%2").arg(tally.done).arg(plan.blocks));
    QString text = Texts::tr("已读取 %1/%2 块").arg(tally.done).arg(plan.blocks);
    // The first call comes before any block is done; the test keeps both divisions away from zero.
    if (tally.done > 0 && elapsedMs > 0) {
        const double perSecond = double(tally.bytes) * 1000.0 / double(elapsedMs);
        // Average time per block times the blocks left: 10 of 50 blocks after 3000 ms make 300 ms
        // each, so 40 blocks need 12 s. Holes count as done, so the time spent on their retries
        // enters the average.
        const double leftSeconds =
            double(elapsedMs) / double(tally.done) * double(plan.blocks - tally.done) / 1000.0;
        text += Texts::tr("，%1 字节/秒，剩余约 %2 秒").arg(qRound(perSecond)).arg(qCeil(leftSeconds));
    }
    m_model.setText("lblFastRead", text);
}

QString FastDownload::readSoFar(const FastReadPlan& plan, const Tally& tally) const {
    // Without this case the end address below would come out as -1. Three blocks of 200 bytes give
    // addresses 0 to 599.
    if (tally.done == 0)
        return Texts::tr("尚未读取任何数据。");
    QString text = Texts::tr("已读取%1块（地址0到%2，%3字节）")
                       .arg(tally.done)
                       .arg(tally.done * plan.blockBytes - 1)
                       .arg(tally.bytes);
    // The address range covers the holes as well, while the byte count does not; this addition
    // explains the difference.
    if (!tally.holes.isEmpty())
        text += Texts::tr("，其中%1块未读取").arg(tally.holes.size());
    return text + u'。';
}

void FastDownload::finish(const QString& text, bool showBar) {
    m_model.setVisible("PicCounter", false);
    // The bar stays visible only after a download that ran to its end; the closing text stays
    // beside it in either case.
    m_model.setVisible("prgFastRead", showBar);
    m_model.setText("lblFastRead", text);
    m_model.note(text);
}

void FastDownload::logPage(const QString& page) {
    QString error;
    const QString path = m_env.filePath(QStringLiteral("page.txt"));
    // Each page is one quoted line, and an empty page gives just the two quotes. A failed append
    // does not stop the download: the log records each failure, the operator gets a note for the
    // first.
    if (appendToFile(path, (u'"' + page + u'"' + QStringLiteral("\r\n")).toUtf8(), &error))
        return;
    qCWarning(lcFastRead).noquote() << "cannot append to" << path << error;
    if (!m_logReported)
        m_model.note(Texts::tr("无法写入page.txt（%1），读取继续进行").arg(error));
    m_logReported = true;
}

} // namespace kt
