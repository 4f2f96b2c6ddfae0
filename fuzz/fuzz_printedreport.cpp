// What verify-report reads of a PDF: the text of its pages as pdftotext gives it (any UTF-8, compatibility
// forms included) and the file's bytes. Whatever they hold, each id found is a report id and each digest a
// SHA-256 in lower-case hexadecimal.
#include "cli/printedreport.h"
#include "fuzz/fuzzsupport.h"

#include <QRegularExpression>

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QRegularExpression id(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{64}$"));

    const PrintedReport printed = printedReportOf(QString::fromUtf8(bytes));
    require(printed.readable, "text that was read is readable");
    for (const QString& i : printed.ids)
        require(id.match(i).hasMatch(), "an id is a report id");
    for (const QString& d : printed.digests)
        require(digest.match(d).hasMatch(), "a digest is 64 lower-case hexadecimal digits");
    for (const QString& i : reportIdsInBytes(bytes)) {
        require(id.match(i).hasMatch(), "an id in the bytes is a report id");
        require(bytes.contains(i.toLatin1()), "an id in the bytes is in them as it is");
    }
    return 0;
}
