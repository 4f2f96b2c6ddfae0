// The record memory as typed reads on a link and a station, without any window model: a page read and a
// memory download against the simulator's logic on the virtual line and the simulator process on a pty.
#include "records/recordmemory.h"
#include "tests/support/linerig.h"

#include <gtest/gtest.h>

using namespace kt;
using Outcome = Link::Result::Outcome;
using End = MemoryDownload::End;

namespace {
// Requests in this file go to station 2, so each expected frame starts with the byte 02.
const Station kStation = Station::of(2);
// The 24 hex digits of a dumped record make 12 bytes. Record n therefore starts at byte 12 × n,
// and the read addresses below count bytes in the same way.
constexpr int kRecordBytes = 12;

// The simulator's stored records as bytes, from its own dump (24 hex digits a record).
QByteArray storedRecords(RecorderPeer& sim) {
    // The lines of the dump are joined before decoding, so the result is one run of bytes in which
    // offsets can be computed across record borders.
    return QByteArray::fromHex(sim.dump().join(QString()).toLatin1());
}

// Records first to last (from 0) of the stored bytes.
QByteArray recordsOf(const QByteArray& stored, int first, int last) {
    // Both ends are included, hence the + 1: records 1 to 1 are the 12 bytes from offset 12, and
    // records 34 to 59 are 312 bytes from offset 408.
    return stored.mid(qsizetype(first) * kRecordBytes, qsizetype(last - first + 1) * kRecordBytes);
}

// Runs each test on both lines, the virtual one and the pty. The helpers open the line and wrap a
// read in a command scope, so a test states just the plan and what must come back.
class Memory : public ::testing::TestWithParam<Line> {
protected:
    Memory()
        : rig(GetParam()) {}

    // The simulator paces its replies at the line speed the downloads are timed for.
    void start(const QStringList& arguments) {
        // A failed assertion returns from this helper alone, not from the test that called it; the
        // message carries the rig's reason for the failure.
        ASSERT_TRUE(rig.openLine(arguments + QStringList{"--baud", "115200"})) << rig.why.toStdString();
    }
    void simCommand(const QString& line) {
        ASSERT_TRUE(rig.sim.command(line)) << rig.sim.lastAnswer().toStdString();
    }
    // The scope stays alive until the read has returned. It is checked with EXPECT because ASSERT
    // needs a function that returns void. The options come by value, so setting the timing leaves
    // the caller's copy as it was.
    MemoryDownload download(const FastReadPlan& plan, MemoryReadOptions options) {
        const auto scope = rig.link.beginCommand(QStringLiteral("test"));
        EXPECT_TRUE(scope);
        // Must match the --baud given in start(), or the download would be timed for another speed
        // than the simulator keeps.
        options.timing = {115200};
        return RecordMemory(rig.link, kStation).readMemory(plan, options);
    }
    MemoryPage page(std::int32_t address, std::int32_t registers) {
        const auto scope = rig.link.beginCommand(QStringLiteral("test"));
        EXPECT_TRUE(scope);
        return RecordMemory(rig.link, kStation).readPage(address, registers);
    }

    LineRig rig;
};

TEST_P(Memory, APageIsTheRecordsAtItsAddress) {
    start({"--records", "20"});
    // The address counts bytes and the length counts 16-bit registers: address 12 with 6 registers
    // is bytes 12 to 23, exactly record 1.
    const MemoryPage read = page(12, 6);
    EXPECT_TRUE(read.status.complete());
    EXPECT_EQ(read.data(), recordsOf(storedRecords(rig.sim), 1, 1));
    // CRC from a separate Modbus CRC-16 (poly 0xA001, start 0xFFFF, low byte first).
    EXPECT_EQ(rig.sim.receivedFrames(), QStringList{"02 04 00 0C 00 06 B0 38"});
}

TEST_P(Memory, ADownloadReadsEveryBlockOfThePlanInOrder) {
    start({"--records", "40"});
    // 40 records are 480 bytes and a block of 100 registers is 200 bytes, so the plan needs 480 /
    // 200 = 2.4, rounded up to 3 blocks.
    const FastReadPlan plan = FastReadPlan::make(std::int64_t{40} * kRecordBytes, 100);
    ASSERT_EQ(plan.blocks, 3);
    QList<std::int64_t> done;
    MemoryReadOptions options;
    options.blockDone = [&](std::int64_t block, const QByteArray& data, bool failed,
                            const MemoryDownload& soFar) {
        EXPECT_FALSE(failed);
        EXPECT_EQ(data.size(), 200);
        // The running result already counts the block being reported: during the call for block 0,
        // blocksDone is 1.
        EXPECT_EQ(soFar.blocksDone, block + 1);
        done << block;
    };
    const MemoryDownload read = download(plan, options);
    EXPECT_EQ(read.end, End::Complete);
    EXPECT_EQ(done, (QList<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(read.bytes.size(), 600);
    // The three blocks bring 600 bytes, but the records end at 480; the last 120 bytes lie behind
    // them and are not compared.
    EXPECT_EQ(read.bytes.left(480), storedRecords(rig.sim));
    EXPECT_EQ(read.bytesRead, 600);
    EXPECT_EQ(read.retries, 0);
    EXPECT_TRUE(read.holes.isEmpty());
    // The addresses step by the 200 bytes of a block (0000, 00C8, 0190), while the length stays at
    // 0064, 100 registers.
    EXPECT_EQ(rig.sim.receivedFrames(),
              (QStringList{"02 04 00 00 00 64 F1 D2", "02 04 00 C8 00 64 70 2C", "02 04 01 90 00 64 F0 03"}));
}

TEST_P(Memory, ADownloadStopsBeforeTheBlockItIsToldTo) {
    start({"--records", "40"});
    MemoryReadOptions options;
    // The answer is asked for by block number before the request goes out: blocks 0 and 1 pass and
    // block 2 is turned down, so the simulator sees two frames.
    options.goOn = [](std::int64_t block) { return block < 2; };
    const MemoryDownload read = download(FastReadPlan::make(std::int64_t{40} * kRecordBytes, 100), options);
    EXPECT_EQ(read.end, End::Stopped);
    EXPECT_EQ(read.blocksDone, 2);
    EXPECT_EQ(read.bytes, storedRecords(rig.sim).left(400));
    EXPECT_EQ(rig.sim.receivedFrames().size(), 2);
}

TEST_P(Memory, NothingGoesOutOnAClosedPortOrBeyondTheAddresses) {
    start({"--records", "3"});
    // 70000 does not fit the 16-bit address field of the request, whose highest value is 65535, so
    // the read is refused while the port is still open.
    const MemoryPage beyond = page(70000, 6);
    EXPECT_EQ(beyond.status.outcome, Outcome::Refused);
    rig.port.close();
    EXPECT_EQ(page(0, 6).status.outcome, Outcome::PortClosed);
    // 36 bytes fit in one block, so the download is lost at block 0, its first.
    const MemoryDownload read = download(FastReadPlan::make(36, 100), {});
    EXPECT_EQ(read.end, End::PortLost);
    EXPECT_EQ(read.lastBlock, 0);
    // Checked once at the end, this covers the refused page as well as the two reads on the closed
    // port.
    EXPECT_TRUE(rig.sim.receivedFrames().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lines, Memory, ::testing::Values(Line::Virtual, Line::Pty),
                         [](const auto& info) { return info.param == Line::Pty ? "pty" : "virtual"; });

// A reply that is not whole, on the virtual line (the pty's faults are the same simulator logic).
struct FaultCase {
    // The name becomes the test's suffix, the fault is the simulator's own command text with its
    // argument, and the status is what the reader must report for it.
    const char* name;
    const char* fault;
    ReplyStatus status;
};

// Runs each kind of bad reply against the same 60 records: 720 bytes, so four blocks of 200, with
// the last one reaching past the records.
class Faults : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.openLine({"--records", "60", "--baud", "115200"})) << rig.why.toStdString();
        // Taken before a test sets its fault, as the reference that downloads are compared with.
        stored = storedRecords(rig.sim);
    }
    MemoryDownload download(bool goOn) {
        const auto scope = rig.link.beginCommand(QStringLiteral("test"));
        MemoryReadOptions options;
        options.timing = {115200};
        options.goOnAfterFailure = goOn;
        options.blockDone = [this](std::int64_t block, const QByteArray&, bool failed,
                                   const MemoryDownload&) {
            // Records the blocks that were given up. A block that succeeds after retries is not
            // reported as failed, which AFailedReadIsRetried relies on.
            if (failed)
                failedBlocks << block;
        };
        return RecordMemory(rig.link, kStation)
            .readMemory(FastReadPlan::make(std::int64_t{60} * kRecordBytes, 100), options);
    }
    QString fault() const { return QString::fromLatin1(GetParam().fault); }

    LineRig rig{Line::Virtual};
    QByteArray stored;
    QList<std::int64_t> failedBlocks;
};

TEST_P(Faults, APageReadGivesTheReplysStatus) {
    ASSERT_TRUE(rig.sim.command("fault " + fault()));
    const auto scope = rig.link.beginCommand(QStringLiteral("test"));
    const MemoryPage read = RecordMemory(rig.link, kStation).readPage(0, 6);
    // The outcome is Replied even when nothing came back; what was wrong with the answer, silence
    // included, is in the reply status.
    EXPECT_EQ(read.status.outcome, Outcome::Replied);
    EXPECT_EQ(read.status.reply, GetParam().status);
}

TEST_P(Faults, AFailedReadIsRetried) {
    // Address 200 is the start of block 1. The fault holds for two reads there, so the third
    // attempt succeeds and two retries are counted.
    ASSERT_TRUE(rig.sim.command("faultat 200 2 " + fault()));
    const MemoryDownload read = download(false);
    EXPECT_EQ(read.end, End::Complete);
    EXPECT_EQ(read.retries, 2);
    EXPECT_EQ(read.bytes.left(720), stored);
    EXPECT_TRUE(failedBlocks.isEmpty());
}

TEST_P(Faults, ABlockThatStaysBadStopsTheDownload) {
    // Nine faults outlast the retries: the first attempt and three retries fail, then the block is
    // given up and block 0 is what remains.
    ASSERT_TRUE(rig.sim.command("faultat 200 9 " + fault()));
    const MemoryDownload read = download(false);
    EXPECT_EQ(read.end, End::Failed);
    EXPECT_EQ(read.lastBlock, 1);
    EXPECT_EQ(read.lastStatus, GetParam().status);
    EXPECT_EQ(read.retries, 3);
    EXPECT_EQ(read.blocksDone, 1);
    EXPECT_EQ(read.bytes, stored.left(200));
    EXPECT_EQ(failedBlocks, QList<std::int64_t>{1});
}

TEST_P(Faults, ABlockThatStaysBadLeavesAHoleWithoutTheRecordsItCuts) {
    ASSERT_TRUE(rig.sim.command("faultat 200 9 " + fault()));
    const MemoryDownload read = download(true);
    EXPECT_EQ(read.end, End::Complete);
    ASSERT_EQ(read.holes.size(), 1);
    EXPECT_EQ(read.holes[0].block, 1);
    EXPECT_EQ(read.holes[0].status, GetParam().status);
    // The hole counts as a done block, but not in bytesRead: four blocks are done, of which three
    // brought 200 bytes each.
    EXPECT_EQ(read.blocksDone, 4);
    EXPECT_EQ(read.bytesRead, 600);
    EXPECT_EQ(failedBlocks, QList<std::int64_t>{1});
    // Block 1 holds bytes 200 to 399: record 16 (192 to 203) and record 33 (396 to 407) are cut, so records
    // 16 to 33 are gone and record 34 follows record 15.
    EXPECT_EQ(read.bytes.left(16 * kRecordBytes + 26 * kRecordBytes),
              recordsOf(stored, 0, 15) + recordsOf(stored, 34, 59));
}

INSTANTIATE_TEST_SUITE_P(Replies, Faults,
                         ::testing::Values(FaultCase{"silent", "silent", ReplyStatus::Missing},
                                           FaultCase{"short", "short 3", ReplyStatus::Short},
                                           FaultCase{"badCrc", "badcrc", ReplyStatus::BadCrc},
                                           FaultCase{"exception", "exception 2", ReplyStatus::Exception}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
