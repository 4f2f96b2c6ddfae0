// DoneData: the readable line of a record read on its own, from any record text.
#include "fuzz/fuzzsupport.h"
#include "records/itemline.h"

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    // Mostly hex text as ReadRecordPage gives it; sometimes any UTF-16.
    const QString text = data[0] & 1 ? utf16Of(bytes) : QString::fromLatin1(bytes);
    const QString line = DoneData(text);
    if (!text.contains(QStringLiteral(" 5B 5D ")))
        require(line.isEmpty(), "a text without the record marker gives no line");
    if (!line.isEmpty())
        require(line.contains(QStringLiteral("秒：")), "a line carries its time head");
    return 0;
}
