// The archive file as the program finds it: archive.sqlite built by a script of SQL (schema table, versions,
// foreign tables, triggers, rows of any type) or given byte for byte, then opened, imported into and read
// the way the window and kt3650ctl do. Any outcome is a result with a reason; nothing may end the program.
#include "archive/archive.h"
#include "fuzz/fuzzsupport.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cmath>
#include <limits>

using namespace kt;

namespace {
// Raw files start with SQLite's own header; any other input is a script.
constexpr char kSqliteHeader[] = "SQLite format 3";

// Gives up a script that runs on (a recursive query, a huge blob) after this many virtual machine steps.
constexpr int kStepsPerCheck = 1000;
constexpr int kMaxChecks = 2000;

int stopLongScripts(void* checks) {
    return ++*static_cast<int*>(checks) > kMaxChecks ? 1 : 0;
}

void runScript(const QString& path, const QByteArray& script) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK) {
        int checks = 0;
        sqlite3_progress_handler(db, kStepsPerCheck, stopLongScripts, &checks);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
        // The script is a C string: it ends at its first NUL, like any SQL a person could type.
        sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "the raw file is written");
}

// A failed operation names the archive; a table that came back is whole.
void checkTable(const ArchiveRange& range, const QString& name) {
    if (!range.ok) {
        require(range.error.contains(name), "a failed read names the archive");
        return;
    }
    const RecordTable& t = range.table;
    require(t.values.size() == t.channelTypes.size() && t.values.size() <= Archive::kChannels,
            "one type per channel");
    for (const QVector<double>& column : t.values)
        require(column.size() == t.times.size(), "every channel has a value slot per record");
    require(t.numbers.size() == t.times.size() && t.timeTexts.size() == t.times.size(), "rows are whole");
    for (qsizetype i = 1; i < t.times.size(); ++i)
        require(t.times[i - 1] < t.times[i], "rows in time order, each time once");
}

RecordTable smallDownload(std::int64_t first) {
    RecordTable table;
    table.channelTypes = {1, 2};
    table.values.resize(2);
    for (int i = 0; i < 5; ++i) {
        table.numbers << i + 1;
        table.times << first + i * 60;
        table.timeTexts << QString();
        table.values[0] << 20.0 + i;
        table.values[1] << (i == 2 ? std::nan("") : 50.0 - i);
    }
    return table;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDir dir(fuzzProgramDir().path());
    const QString path = dir.filePath(QStringLiteral("archive.sqlite"));
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    if (input.startsWith(kSqliteHeader))
        writeRaw(path, input);
    else
        runScript(path, input);

    ArchiveLocation location = ArchiveLocation::sqlite(path);
    location.busyTimeoutMs = 0;
    Archive archive(location);
    const QString name = archive.name();
    const QString recorder = QStringLiteral("COM1-2号站");
    constexpr std::int64_t kFirst = 1715934600; // 2024-05-17 08:30 as a recorder time

    QString error;
    const bool opened = archive.open(&error);
    require(opened || error.contains(name), "a refused archive is named");

    const ArchiveRecorders names = archive.recorders();
    require(names.ok || names.error.contains(name), "a failed list names the archive");
    const ArchiveSpan span = archive.span(recorder);
    require(span.ok || span.error.contains(name), "a failed span names the archive");
    require(!span.ok || span.first.has_value() == span.last.has_value(), "a span has both ends or none");

    const std::int64_t lowest = std::numeric_limits<std::int64_t>::min() + 1;
    const std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    checkTable(archive.range(recorder, lowest, highest), name);
    const ArchiveCount before = archive.count(recorder, kFirst, kFirst + 240);

    const ArchiveImport import = archive.import(recorder, smallDownload(kFirst));
    require(import.ok || import.error.contains(name), "a failed import names the archive");
    require(!import.ok || (import.added >= 0 && import.present >= 0 && import.added + import.present == 5),
            "an import accounts for every record");
    require(import.ok || (import.added == 0 && import.present == 0), "a failed import stored nothing");
    if (import.ok && before.ok) {
        // What the import says it added is what the archive holds now beyond what it held.
        const ArchiveCount after = archive.count(recorder, kFirst, kFirst + 240);
        require(after.ok && after.count == before.count + import.added,
                "the import's count is the archive's");
    }
    checkTable(archive.range(recorder, kFirst, kFirst + 240), name);
    archive.close();
    return 0;
}
