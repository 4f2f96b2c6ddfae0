#pragma once

#include "device/deviceservice.h"
#include "link/link.h"
#include "link/retries.h"
#include "link/station.h"
#include "model/textfiles.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace kt {

struct ProgramEnvironment;

// The fast download's settings, from fastread.set in the program folder: one line "registers,goOn" ended
// by CR LF, for example "100,0". registers: the block size, 1 to 125 registers (function 04's limit);
// goOn: 1 lets a block that still fails after its retries leave a hole and the download go on, 0 stops it.
// A missing or unreadable file gives the defaults.
struct FastReadSettings {
    int blockRegisters = 100;
    bool goOnAfterFailure = false;

    static constexpr const char* kFileName = "fastread.set";
    static FastReadSettings load(const ProgramEnvironment& env, QString* problem);
};

// What a memory download reads: the blocks that hold the valid records, ceil((pointer - first) / block
// size) of them from the byte address `first` (0 for the whole memory), as far as a 16-bit start address
// reaches.
struct FastReadPlan {
    int blockRegisters = 100;
    int blockBytes = 200;
    std::int64_t first = 0;
    std::int64_t pointer = 0;
    std::int64_t blocksNeeded = 0; // ceil((pointer - first) / blockBytes)
    std::int64_t blocks = 0;       // those among them that a request can address

    static FastReadPlan make(std::int64_t pointer, int blockRegisters);
    // The blocks from a record's address on (a whole multiple of the record size).
    static FastReadPlan from(std::int64_t first, std::int64_t pointer, int blockRegisters);
    bool reachesAll() const { return blocks == blocksNeeded; }
    std::int32_t startOf(std::int64_t block) const { return std::int32_t(first + block * blockBytes); }
};

// Line timing of one block read at a line speed: 10 bits a byte.
struct LineTiming {
    int baud = 9600;

    // The line time of the request and its complete reply, in milliseconds.
    double exchangeMs(int registers) const;
    // How long a read waits for its reply: the line time plus a margin, at most 500 ms.
    std::int32_t timeoutMs(int registers) const;

    static constexpr std::int32_t kMarginMs = 100;
    static constexpr std::int32_t kMaxTimeoutMs = 500;
};

// One read of record memory (function 04) as it came: the reply and how the exchange went.
struct MemoryPage {
    DeviceStatus status;
    QByteArray reply;
    // The reply's data bytes: everything between the three header bytes and the CRC, whatever its status;
    // empty for a reply of fewer than six bytes.
    QByteArray data() const;
};

// A block of a memory download that failed for good and was passed over, with its last reply.
struct MemoryHole {
    std::int64_t block = 0;
    ReplyStatus status = ReplyStatus::Missing;
    QByteArray reply;
};

// A memory download so far, or at its end.
struct MemoryDownload {
    enum class End {
        Complete, // every block was read or passed over
        Stopped,  // the caller stopped it before a block
        Failed,   // a block failed after its retries and holes were not allowed
        PortLost, // the port closed or failed
        Refused,  // the link refused the request (it told why)
        Closing,  // the program is shutting down
    };
    End end = End::Complete;
    // The record memory read, block after block. A hole leaves out its own bytes and those of the records it
    // cuts on either side (records lie at whole multiples of the record size from address 0), so that no
    // record is made of bytes from before and after it.
    QByteArray bytes;
    QList<MemoryHole> holes;
    int retries = 0;             // reads beyond each block's first
    std::int64_t blocksDone = 0; // read or passed over
    std::int64_t bytesRead = 0;  // data bytes of the blocks read, before any cut at a hole
    // The block that ended the download (Failed, PortLost, Refused), its last status and reply.
    std::int64_t lastBlock = -1;
    ReplyStatus lastStatus = ReplyStatus::Missing;
    QByteArray lastReply;

    bool complete() const { return end == End::Complete; }
};

// How a memory download runs, and what it tells its caller on the way.
struct MemoryReadOptions {
    LineTiming timing;
    int recordBytes = 12;
    bool goOnAfterFailure = false;
    // Reads of a block beyond its first while its reply is not whole.
    Retries retries;
    // Asked before each block (its number from 0): false stops the download there.
    std::function<bool(std::int64_t block)> goOn;
    // After each block that was read or failed for good: the block, its data (empty when it failed), whether
    // it failed, and the download so far (the failed block already passed over or ending it).
    std::function<void(std::int64_t block, const QByteArray& data, bool failed, const MemoryDownload& soFar)>
        blockDone;
};

// The record memory of one recorder on one link and station. Each read runs inside the caller's command
// scope; the memory holds no state between reads, so several work side by side.
class RecordMemory {
public:
    RecordMemory(Link& link, Station station)
        : m_link(link)
        , m_station(std::move(station)) {}

    // One read of `registers` registers from the byte address `address`, with the window's fixed wait
    // (5 ms a register from 100 registers on, else 300 ms). A request that cannot be expressed (address
    // beyond 0 to 65535, count beyond 1 to 255) is refused with a note and sends nothing. Clears the
    // request text first; the reply text is shown only when its CRC matches.
    MemoryPage readPage(std::int32_t address, std::int32_t registers);

    // The blocks of the plan, each read ending as soon as its reply is whole (the line timing's time-out),
    // retried.
    MemoryDownload readMemory(const FastReadPlan& plan, const MemoryReadOptions& options);

private:
    enum class BlockEnd { Read, Failed, Refused, PortLost, Closing };
    BlockEnd readBlock(const FastReadPlan& plan, std::int64_t block, const MemoryReadOptions& options,
                       MemoryDownload& out, QByteArray* data);

    Link& m_link;
    const Station m_station;
};

// page.txt in the program folder, the log every download keeps, held open for one download: a quoted line
// per block ("" for a block that brought nothing), in the file as soon as append returns.
class PageLog {
public:
    explicit PageLog(const ProgramEnvironment& env);
    // False with the reason when the file cannot be written.
    bool append(const QString& page, QString* error);

private:
    FileAppender m_file;
};

// The operator's words for a memory download: the progress line and a block's name.
QString memoryProgressText(const FastReadPlan& plan, const MemoryDownload& soFar, qint64 elapsedMs);
QString memoryBlockName(const FastReadPlan& plan, std::int64_t block);
// "无应答", "应答不完整", ...: why a block read failed.
QString memoryFailureText(ReplyStatus status);

} // namespace kt
