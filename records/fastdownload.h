#pragma once

#include "link/link.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

namespace kt {

class MainModel;
class RecordCommands;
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

// What the fast download reads: the blocks that hold the valid records, ceil(pointer / block size) of
// them from address 0, as far as a 16-bit start address reaches.
struct FastReadPlan {
    int blockRegisters = 100;
    int blockBytes = 200;
    std::int64_t pointer = 0;
    std::int64_t blocksNeeded = 0; // ceil(pointer / blockBytes)
    std::int64_t blocks = 0;       // those among them that a request can address

    static FastReadPlan make(std::int64_t pointer, int blockRegisters);
    bool reachesAll() const { return blocks == blocksNeeded; }
    std::int32_t startOf(std::int64_t block) const { return std::int32_t(block * blockBytes); }
};

// Line timing of one block read at a line speed: 10 bits a byte.
struct LineTiming {
    int baud = 9600;

    // The line time of the request and its complete reply, in milliseconds.
    double exchangeMs(int registers) const;
    // How long a read waits for its reply: the line time plus a margin, at most 500 ms.
    std::int32_t timeoutMs(int registers) const;
    // The silent interval of Modbus RTU before the next request: 3.5 characters, rounded up to whole ms.
    std::int32_t silentIntervalMs() const;

    static constexpr std::int32_t kMarginMs = 100;
    static constexpr std::int32_t kMaxTimeoutMs = 500;
};

// "快速读取全部记录": reads the record memory that holds the valid records in blocks, each read ending as
// soon as its whole reply is in, each block checked and retried, with a progress bar. The raw data area
// ends with the text the all-pages download gives for the same blocks, page.txt gets a line per block,
// and the decoding pass runs at the end.
class FastDownload {
public:
    FastDownload(MainModel& model, Link& link, const ProgramEnvironment& env, RecordCommands& records);
    // Attaches cmdFastRead to the model.
    void wire();

    void cmdFastRead_Click();

    // Retries of a block beyond its first read.
    static constexpr int kRetries = 3;

private:
    // The download inside the command's scope; true when every block was read or passed over.
    bool download();
    enum class BlockEnd { Read, Failed, Refused, PortLost, Closing };
    struct Tally {
        std::int64_t done = 0;
        std::int64_t bytes = 0;
        int retries = 0;
        QList<std::int64_t> holes;
        int skipBytes = 0; // of the next block read: the part of a record that began in a hole
    };
    // A block that failed for good, passed over: named at the end, the records it cuts left out.
    void leaveHole(const FastReadPlan& plan, std::int64_t block, Tally& tally);
    // Reads one block with its retries; on success *text holds its page text.
    BlockEnd readBlock(const FastReadPlan& plan, std::int64_t block, const LineTiming& timing, Tally& tally,
                       QString* text, QString* failure);
    void showProgress(const FastReadPlan& plan, const Tally& tally, qint64 elapsedMs);
    QString readSoFar(const FastReadPlan& plan, const Tally& tally) const;
    void finish(const QString& text, bool showBar);
    void logPage(const QString& page);
    LineTiming lineTiming() const;

    MainModel& m_model;
    Link& m_link;
    const ProgramEnvironment& m_env;
    RecordCommands& m_records;
    bool m_logReported = false;
};

} // namespace kt
