/*
 * Reads a recorder's record memory over the link, one page at a time or as a planned run of
 * blocks. FastReadPlan turns the record pointer into a number of blocks and LineTiming gives each
 * block's wait; readMemory then takes the blocks in rising address order through readBlock, which
 * does the retries. One MemoryDownload gathers bytes, holes, counts and the last reply on the way,
 * so what was read before an early end is still returned.
 */
#include "records/recordmemory.h"

#include "link/registermap.h"
#include "model/programenvironment.h"
#include "model/settingsfiles.h"
#include "model/textfiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace kt {

namespace {

// Gives the free functions a tr() under a fixed context name; translations are looked up by that
// name, so renaming it loses them.
struct FastTexts {
    Q_DECLARE_TR_FUNCTIONS(kt::FastDownload)
};
struct PageTexts {
    Q_DECLARE_TR_FUNCTIONS(kt::RecordCommands)
};
Q_LOGGING_CATEGORY(lcFastRead, "kt.records.fastread")

constexpr int kBitsPerByte = 10;
constexpr int kRequestBytes = 8;
// A page read of fewer than 100 registers waits 300 ms; a longer one 5 ms per register.
constexpr std::int32_t kShortReadWaitMs = 300;
constexpr std::int32_t kLongReadRegisters = 100;
constexpr std::int32_t kLongReadMsPerRegister = 5;

QByteArray dataOf(const QByteArray& reply) {
    // Three header bytes and two CRC bytes surround the data: a reply of 205 bytes gives 200.
    return reply.size() < 6 ? QByteArray() : reply.sliced(3, reply.size() - 5);
}
} // namespace

// problem is written only when the file exists but cannot be used; a missing file gives the
// defaults silently.
FastReadSettings FastReadSettings::load(const ProgramEnvironment& env, QString* problem) {
    FastReadSettings settings;
    const QString path = env.filePath(QString::fromLatin1(kFileName));
    if (!QFileInfo::exists(path))
        return settings;
    QString error;
    const QByteArray content = readWholeFile(path, &error);
    const auto items = readSettingItems(content, 2);
    // The comparison with floor turns away fractions such as 100.5, and NaN too, which equals
    // nothing. The conversion to int below relies on these checks.
    if (!items || (*items)[0] != std::floor((*items)[0]) || (*items)[0] < 1 ||
        (*items)[0] > kMaxReadRegisters || ((*items)[1] != 0 && (*items)[1] != 1)) {
        if (problem)
            *problem = FastTexts::tr("%1无法使用（%2），按默认值读取：每块100个寄存器，失败即停止")
                           .arg(QString::fromLatin1(kFileName),
                                error.isEmpty() ? FastTexts::tr("应为“寄存器数,0或1”") : error);
        return settings;
    }
    settings.blockRegisters = int((*items)[0]);
    settings.goOnAfterFailure = (*items)[1] == 1;
    return settings;
}

FastReadPlan FastReadPlan::make(std::int64_t pointer, int blockRegisters) {
    return from(0, pointer, blockRegisters);
}

// blockRegisters must be above 0, as the block size divides below.
FastReadPlan FastReadPlan::from(std::int64_t first, std::int64_t pointer, int blockRegisters) {
    FastReadPlan plan;
    plan.blockRegisters = blockRegisters;
    plan.blockBytes = blockRegisters * 2;
    plan.first = std::clamp<std::int64_t>(first, 0, kHighestByteAddress);
    // A pointer before the first address is raised to it, which gives 0 blocks instead of a
    // negative count.
    plan.pointer = std::max<std::int64_t>(plan.first, pointer);
    // Rounds up: with 200-byte blocks from address 0, a pointer of 1000 needs 5 blocks and 1001
    // needs 6.
    plan.blocksNeeded = (plan.pointer - plan.first + plan.blockBytes - 1) / plan.blockBytes;
    // Counts the blocks whose start address is still within reach: from 0 with 200 bytes, 65535 /
    // 200 + 1 = 328, the last one starting at 65400. This keeps startOf within 16 bits for
    // readBlock.
    plan.blocks = std::min(plan.blocksNeeded, (kHighestByteAddress - plan.first) / plan.blockBytes + 1);
    return plan;
}

double LineTiming::exchangeMs(int registers) const {
    return double((kRequestBytes + readReplyLength(registers)) * kBitsPerByte) * 1000.0 / baud;
}

// With a reply of 205 bytes at 9600 baud, 213 bytes make 2130 bits or 221.875 ms; rounded up and
// with the margin that is 322 ms.
std::int32_t LineTiming::timeoutMs(int registers) const {
    return std::min(kMaxTimeoutMs, std::int32_t(std::ceil(exchangeMs(registers))) + kMarginMs);
}

QByteArray MemoryPage::data() const {
    return dataOf(reply);
}

MemoryPage RecordMemory::readPage(std::int32_t address, std::int32_t registers) {
    Link::Exchange exchange{
        {}, registers >= kLongReadRegisters ? registers * kLongReadMsPerRegister : kShortReadWaitMs};
    exchange.purpose = Link::Exchange::Purpose::Memory;
    exchange.station = m_station;
    // Checked before the casts below, which would wrap address 65536 to 0. A refused exchange
    // still passes through the link, with a refusal text in place of a request, so the caller gets
    // its status in the same way.
    if (address < 0 || address > kHighestByteAddress || registers < 1 || registers > 0xFF)
        exchange.refusal =
            PageTexts::tr("记录读取的起始地址%1或寄存器数%2超出范围，命令未发送").arg(address).arg(registers);
    else
        exchange.request =
            Request::read(function::ReadInputRegisters, std::uint16_t(address), std::uint16_t(registers));
    const Link::Result result = m_link.exchange(exchange);
    return {DeviceStatus::of(result), result.reply};
}

MemoryDownload RecordMemory::readMemory(const FastReadPlan& plan, const MemoryReadOptions& options) {
    MemoryDownload out;
    qCInfo(lcFastRead) << plan.blocks << "blocks of" << plan.blockRegisters << "registers at"
                       << options.timing.baud << "bit/s, time-out"
                       << options.timing.timeoutMs(plan.blockRegisters) << "ms";
    // At least 1, because the hole arithmetic below takes remainders by it.
    const int record = std::max(1, options.recordBytes);
    int skipBytes = 0; // of the next block read: the part of a record that began in a hole
    for (std::int64_t block = 0; block < plan.blocks; ++block) {
        if (options.goOn && !options.goOn(block)) {
            out.end = MemoryDownload::End::Stopped;
            return out;
        }
        QByteArray data;
        switch (readBlock(plan, block, options, out, &data)) {
        case BlockEnd::Read:
            // The exchange hands over the skip and clears it, so that only the first block after a
            // hole loses its leading bytes.
            out.bytes +=
                QByteArrayView(data).sliced(std::min<qsizetype>(std::exchange(skipBytes, 0), data.size()));
            ++out.blocksDone;
            out.bytesRead += plan.blockBytes;
            if (options.blockDone)
                options.blockDone(block, data, false, out);
            continue;
        case BlockEnd::Failed:
            out.lastBlock = block;
            // When holes are not allowed, the end is set before blockDone is called, so the
            // callback already sees the download as failed.
            if (!options.goOnAfterFailure) {
                out.end = MemoryDownload::End::Failed;
                if (options.blockDone)
                    options.blockDone(block, {}, true, out);
                return out;
            }
            // Leaves only the switch; the hole is recorded below it.
            break;
        case BlockEnd::PortLost:
            out.lastBlock = block;
            out.end = MemoryDownload::End::PortLost;
            return out;
        case BlockEnd::Refused:
            out.lastBlock = block;
            out.end = MemoryDownload::End::Refused;
            return out;
        case BlockEnd::Closing:
            out.end = MemoryDownload::End::Closing;
            return out;
        }
        // Passed over: the records the hole cuts go on both sides.
        const std::int64_t start = plan.startOf(block);
        // After another hole, or at block 0, the bytes gathered do not end at this block's start,
        // so there is no cut record to take back.
        const bool previousRead = block > 0 && (out.holes.isEmpty() || out.holes.last().block != block - 1);
        // With 12-byte records and 200-byte blocks, a hole at block 1 starts at 200; 200 % 12 = 8,
        // so the 8 bytes of the record begun at 192 are removed.
        if (const std::int64_t cut = start % record; previousRead && cut > 0)
            out.bytes.chop(std::min<qsizetype>(cut, out.bytes.size()));
        // The same hole ends at 400; 400 % 12 = 4, so 8 bytes are skipped up to the next record at
        // 408. The outer remainder gives 0 instead of a whole record when the hole ends on a
        // record boundary.
        skipBytes = int((record - (start + plan.blockBytes) % record) % record);
        out.holes.append({block, out.lastStatus, out.lastReply});
        ++out.blocksDone;
        if (options.blockDone)
            options.blockDone(block, {}, true, out);
    }
    // A block passed over has left its number here; a download that reaches its end was ended by
    // no block.
    out.lastBlock = -1;
    return out;
}

RecordMemory::BlockEnd RecordMemory::readBlock(const FastReadPlan& plan, std::int64_t block,
                                               const MemoryReadOptions& options, MemoryDownload& out,
                                               QByteArray* data) {
    Link::Exchange exchange{Request::read(function::ReadInputRegisters, std::uint16_t(plan.startOf(block)),
                                          std::uint16_t(plan.blockRegisters)),
                            options.timing.timeoutMs(plan.blockRegisters)};
    exchange.purpose = Link::Exchange::Purpose::Memory;
    exchange.endsWhenComplete = true;
    exchange.station = m_station;
    // Stays Failed when the retries run out, since an attempt that asks for another leaves it
    // unchanged.
    BlockEnd end = BlockEnd::Failed;
    // Done ends the attempts at once, for a whole reply as well as for ends that a repeat would
    // not mend; Again asks for the next attempt. The same exchange is sent each time.
    options.retries.run([&](int attempt) {
        if (attempt > 0)
            ++out.retries;
        const Link::Result result = m_link.exchange(exchange);
        switch (result.outcome) {
        case Link::Result::Outcome::Interrupted:
            end = BlockEnd::Closing;
            return Retries::Try::Done;
        case Link::Result::Outcome::PortClosed:
        case Link::Result::Outcome::NotSent:
            end = BlockEnd::PortLost;
            return Retries::Try::Done;
        case Link::Result::Outcome::Refused:
            end = BlockEnd::Refused; // the link told the operator why
            return Retries::Try::Done;
        case Link::Result::Outcome::Replied:
            break;
        }
        // Kept from each attempt that gets this far, good or bad, so that a hole can carry the
        // status and reply of its last attempt.
        out.lastStatus = result.status;
        out.lastReply = result.reply;
        if (result.status == ReplyStatus::Complete) {
            *data = dataOf(result.reply);
            end = BlockEnd::Read;
            return Retries::Try::Done;
        }
        qCInfo(lcFastRead).noquote() << "block" << block + 1 << "attempt" << attempt + 1
                                     << memoryFailureText(result.status);
        // A port that closed during the read shows up as a bad reply; without this check it would
        // count as a failed block and could become a hole.
        if (!m_link.port().isOpen()) {
            end = BlockEnd::PortLost;
            return Retries::Try::Done;
        }
        return Retries::Try::Again;
    });
    return end;
}

PageLog::PageLog(const ProgramEnvironment& env)
    : m_file(env.filePath(QStringLiteral("page.txt"))) {}

// page must hold no quote itself: rawTextOfFile would then no longer join the entries and would
// take the whole file as raw text.
bool PageLog::append(const QString& page, QString* error) {
    return m_file.append((u'"' + page + u'"' + QStringLiteral("\r\n")).toUtf8(), error);
}

QString memoryProgressText(const FastReadPlan& plan, const MemoryDownload& soFar, qint64 elapsedMs) {
    QString text = FastTexts::tr("已读取 %1/%2 块").arg(soFar.blocksDone).arg(plan.blocks);
    // Both figures divide by these. With 10 of 50 blocks and 2000 bytes in 2000 ms the text gives
    // 1000 bytes a second and 8 seconds left. Blocks passed over count in the time per block but
    // add no bytes.
    if (soFar.blocksDone > 0 && elapsedMs > 0) {
        const double perSecond = double(soFar.bytesRead) * 1000.0 / double(elapsedMs);
        const double leftSeconds =
            double(elapsedMs) / double(soFar.blocksDone) * double(plan.blocks - soFar.blocksDone) / 1000.0;
        text += FastTexts::tr("，%1 字节/秒，剩余约 %2 秒").arg(qRound(perSecond)).arg(qCeil(leftSeconds));
    }
    return text;
}

QString memoryBlockName(const FastReadPlan& plan, std::int64_t block) {
    const std::int64_t start = plan.startOf(block);
    // Blocks count from 0 inside and from 1 for the operator: block 1 of 200 bytes from address 0
    // is named 2, addresses 200 to 399.
    return FastTexts::tr("第%1块（地址%2到%3）").arg(block + 1).arg(start).arg(start + plan.blockBytes - 1);
}

QString memoryFailureText(ReplyStatus status) {
    switch (status) {
    case ReplyStatus::Missing:
        return FastTexts::tr("无应答");
    case ReplyStatus::Short:
        return FastTexts::tr("应答不完整");
    case ReplyStatus::BadCrc:
        return FastTexts::tr("校验错误");
    case ReplyStatus::Exception:
        return FastTexts::tr("异常应答");
    case ReplyStatus::Unexpected:
        return FastTexts::tr("应答不符");
    // A whole reply is no failure and gives an empty text.
    case ReplyStatus::Complete:
        break;
    }
    return {};
}

} // namespace kt
