// archive.set and recorders.set as the archive commands read them.
#include "archive/archivesettings.h"
#include "fuzz/fuzzsupport.h"

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));

    QString error;
    const auto settings = parseArchiveSet(content, &error);
    // Refusal is a normal outcome, but the operator must be given a reason with it.
    require(settings || !error.isEmpty(), "a refused archive.set says why");
    if (settings) {
        // What the program writes back, it reads back unchanged.
        const auto again = parseArchiveSet(archiveSetText(*settings), &error);
        // `again` is tested first because the comparisons after it dereference the second parse.
        require(again && again->backend == settings->backend && again->host == settings->host &&
                    again->port == settings->port && again->database == settings->database &&
                    again->user == settings->user && again->importAfterPass == settings->importAfterPass &&
                    again->lockWaitSeconds == settings->lockWaitSeconds,
                "archive.set round trip");
    }

    int skipped = 0;
    const RecorderNames names = parseRecorderNames(content, &skipped);
    require(skipped >= 0, "skipped lines are counted");
    int skippedAgain = 0;
    // Skipped lines are allowed in the input but not in the program's own text: every name written
    // must be read back, and none dropped.
    require(parseRecorderNames(recorderNamesText(names), &skippedAgain) == names && skippedAgain == 0,
            "recorders.set round trip");
    return 0;
}
