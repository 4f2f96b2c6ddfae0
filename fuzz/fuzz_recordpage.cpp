// ReadRecordPage: a reply to a record-memory read (function 04) becomes page text, the reply is shown only
// when its CRC checks, and page.txt receives one whole line.
#include "app/mainmodel.h"
#include "app/recordcommands.h"
#include "fuzz/fuzzsupport.h"
#include "link/crc16.h"
#include "link/hextext.h"
#include "link/link.h"
#include "model/measurementtypes.h"
#include "model/programenvironment.h"
#include "tests/support/fakeserialport.h"

#include <QFile>

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    enableClockWarp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The three callers' reads, and any other start and count a field could produce.
    const std::int32_t registerCount = input.PickValueInArray<std::int32_t>({6, 60, 100, 0, 255, 256, -1});
    // One bool chooses between addresses that fit 16 bits and any 32-bit value, negative ones
    // included.
    const std::int32_t startAddress = input.ConsumeBool()
                                          ? input.ConsumeIntegralInRange<std::int32_t>(0, 65535)
                                          : input.ConsumeIntegral<std::int32_t>();
    const QByteArray reply = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());

    const ProgramEnvironment env{fuzzProgramDir().path()};
    const QString pageFile = env.filePath(QStringLiteral("page.txt"));
    // The folder is shared by every input of the process. A page.txt left by an earlier input
    // would break both the check that nothing was written and the comparison with the whole file.
    QFile::remove(pageFile);

    CommandBench bench;
    MainModel& model = *bench.model;
    const ChannelSetup channels;
    RecordCommands records(model, *bench.link, env, channels, *bench.recorder);
    const QString before = QStringLiteral("earlier reply");
    // A known text in the field beforehand lets the check below tell a reply that was not shown
    // from one that was.
    model.setText("txtState", before);
    bench.port->queueReply(reply);
    QString page;
    {
        // ReadRecordPage is called directly here, so the target opens the command scope itself.
        // The braces end that scope before the checks, and page is declared outside them to
        // outlive it.
        const auto scope = bench.link->beginCommand(QStringLiteral("fuzz"));
        page = records.ReadRecordPage(startAddress, registerCount);
    }

    // The checks further down assume a request went out, so an input that sent nothing ends here.
    if (bench.port->written().isEmpty()) {
        require(page.isEmpty(), "nothing sent, no page text");
        require(!QFile::exists(pageFile), "nothing sent, page.txt untouched");
        return 0;
    }
    // The page text does not depend on the CRC: a reply of 6 bytes or more with a wrong CRC still
    // gives its data text, while txtState keeps the earlier text.
    require(page == ShowModbusDateHex(reply), "page text is the reply's data text");
    require(model.text("txtState") == (hasValidCrc(reply) ? ShowHex(reply) : before),
            "txtState shows the reply only when its CRC matches");
    QFile file(pageFile);
    require(file.open(QIODevice::ReadOnly), "page.txt written");
    // The whole file is compared, so a second line would fail as well. A reply of fewer than 6
    // bytes has an empty page text and leaves just the two quotes and the line end.
    require(file.readAll() == '"' + page.toLatin1() + "\"\r\n", "page.txt holds the page text as one line");
    return 0;
}
