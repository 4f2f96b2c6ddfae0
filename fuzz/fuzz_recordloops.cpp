// The downloads whose length the recorder's replies decide: the record count and pointer replies of
// "读记录信息", then the all-pages download (as many blocks as the pointer gives) or the item download (one
// tick per record up to the count). Both end, after no more reads than the fields allow, with the port free.
#include "app/mainmodel.h"
#include "app/recordcommands.h"
#include "fuzz/fuzzsupport.h"
#include "link/link.h"
#include "model/measurementtypes.h"
#include "model/programenvironment.h"
#include "tests/support/fakeserialport.h"

#include <QDir>
#include <QFile>

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    enableClockWarp();
    return 0;
}

namespace {
constexpr std::int64_t kRecordBytes = 12;
constexpr std::int64_t kHighestAddress = 65535;

// A register reply of station 2 holding the value, or raw bytes.
QByteArray registerReply(FuzzedDataProvider& input) {
    if (input.ConsumeBool())
        return QByteArray::fromStdString(input.ConsumeRandomLengthString(16));
    const auto value = input.ConsumeIntegral<std::uint16_t>();
    QByteArray reply("\x02\x03\x04", 3);
    reply += char(value >> 8);
    reply += char(value & 0xFF);
    reply += QByteArray(4, '\0'); // the second register and a CRC nobody checks
    return reply;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool byPages = input.ConsumeBool();
    const QByteArray countReply = registerReply(input);
    const QByteArray pointerReply = registerReply(input);
    // The item download starts this many records before the count (the field the operator may edit), so
    // that counts near the top of the memory stay quick to run through.
    const int before = input.ConsumeIntegralInRange<int>(-2, 40);
    const QByteArray blockReply = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());

    const ProgramEnvironment env{fuzzProgramDir().path()};
    for (const char* name : {"page.txt", "data.txt"})
        QFile::remove(env.filePath(QString::fromLatin1(name)));
    CommandBench bench;
    MainModel& model = *bench.model;
    const ChannelSetup channels;
    RecordCommands records(model, *bench.link, env, channels, *bench.recorder);
    records.wire();
    bench.port->queueReply(countReply);
    bench.port->queueReply(pointerReply);
    records.cmdPoint_Click();
    const int sentBefore = int(bench.port->written().size());

    if (byPages) {
        bool ok = false;
        const std::int64_t pages = model.text("txtRecPages").toLongLong(&ok);
        require(ok, "txtRecPages holds a number after 读记录信息");
        const std::int64_t readable = kHighestAddress / RecordCommands::kBlockBytes + 1;
        for (std::int64_t i = 0; i < std::min(pages, readable); ++i)
            bench.port->queueReply(blockReply);
        records.CmdReadByPage_Click();
        const std::int64_t reads = bench.port->written().size() - sentBefore;
        require(reads == std::min(pages, readable), "one read per block, up to the last address");
        require(!model.isVisible("PicCounter"), "the strip is hidden at the end");
    } else {
        bool ok = false;
        const std::int64_t count = model.text("txtRecord").toLongLong(&ok);
        if (!ok)
            return 0; // no count: the ticks do nothing, as the download waits for one
        const std::int64_t first = std::max<std::int64_t>(1, count - before);
        model.setText("txtRecCount", QString::number(first));
        records.cmdRedall_Click();
        const std::int64_t lastReadable = kHighestAddress / kRecordBytes + 1;
        const std::int64_t expected = std::max<std::int64_t>(0, std::min(count, lastReadable) - first + 1);
        std::int64_t ticks = 0;
        while (model.timer3().isActive()) {
            require(ticks <= expected + 1, "the item download ends after the last record");
            bench.port->queueReply(blockReply);
            records.Timer3_Timer();
            ++ticks;
        }
        const std::int64_t reads = bench.port->written().size() - sentBefore;
        require(reads == (count == 0 ? 0 : expected), "one read per record from txtRecCount to the count");
    }
    require(!bench.link->busy(), "the download ended and left the port free");
    return 0;
}
