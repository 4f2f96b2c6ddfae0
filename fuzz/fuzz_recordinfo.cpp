// The two replies of "读记录信息": the record count (register 0x26) and the record pointer (0x27), from which
// the page count follows.
#include "app/mainmodel.h"
#include "app/recordcommands.h"
#include "fuzz/fuzzsupport.h"
#include "link/hextext.h"
#include "model/measurementtypes.h"
#include "model/programenvironment.h"
#include "tests/support/fakeserialport.h"

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    enableClockWarp();
    return 0;
}

namespace {
// A count field: empty, or a decimal number of a 16-bit register.
bool isRegisterText(const QString& text) {
    // An empty field passes here, so the check at the call sites also covers a click that leaves
    // the field without a number.
    if (text.isEmpty())
        return true;
    bool ok = false;
    const int v = text.toInt(&ok);
    // toInt also accepts forms that a plain decimal number does not have, so the value is written
    // out again and compared: "007" and "+7" both parse to 7, and "7" differs from either text.
    return ok && v >= 0 && v <= 65535 && QString::number(v) == text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The first part of the input picks where the rest is cut in two, and either reply may come
    // out empty.
    const std::size_t firstLength = input.ConsumeIntegralInRange<std::size_t>(0, input.remaining_bytes());
    const QByteArray countReply = QByteArray::fromStdString(input.ConsumeBytesAsString(firstLength));
    const QByteArray pointerReply = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());

    CommandBench bench;
    MainModel& model = *bench.model;
    const ProgramEnvironment env{fuzzProgramDir().path()};
    const ChannelSetup channels;
    RecordCommands records(model, *bench.link, env, channels, *bench.recorder);
    // Both replies are queued before the click, in the order the requests use them: the count
    // first, then the pointer.
    bench.port->queueReply(countReply);
    bench.port->queueReply(pointerReply);
    records.cmdPoint_Click();

    require(bench.port->written().size() == 2, "two requests sent");
    require(model.text("txtState") == ShowHex(pointerReply), "txtState shows the second reply");
    require(isRegisterText(model.text("txtRecord")), "txtRecord holds a register value");
    const QString pointer = model.text("txtRecPoint");
    require(isRegisterText(pointer), "txtRecPoint holds a register value");
    const QString pages = model.text("txtRecPages");
    // The division drops the remainder, so pointers 0 to 119 give 1 page and 120 gives 2. An empty
    // pointer field has no number to divide and is checked on its own.
    if (pointer.isEmpty())
        require(pages == QStringLiteral("0"), "no pointer leaves the page count");
    else
        require(pages == QString::number(pointer.toInt() / 120 + 1), "pages = pointer / 120 + 1");
    return 0;
}
