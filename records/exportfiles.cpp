/*
 * Writes decoded records into a spreadsheet, creates folders and builds the names of the files
 * involved. writeRecordWorkbook drives most of it: it refuses an unsuitable target, clears
 * leftovers, claims a temporary name, has fillSheet build the content, lets the library write the
 * file on close, syncs it and renames it over the target. TemporaryPath ties those steps together,
 * since a return before the rename makes it remove the temporary file. CreateNewDirectory is not
 * called from here, so the target's folder must exist beforehand.
 */
#include "records/exportfiles.h"

#include "model/textfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUuid>

#include <xlsxwriter.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kt {

Q_LOGGING_CATEGORY(lcExport, "kt.records.export")

namespace {

// The highest value index a row carries: columns 2 to 33.
constexpr int kLastValueIndex = 31;

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).constData());
}

// The part of a path that names its root and holds no directory to create: "/" or a drive "C:/".
qsizetype rootLength(const QString& path) {
    // The search for directories starts at this offset: "C:/data/" gives 3, "/data/" gives 1 and
    // the relative "data/" gives 0. The length is tested first because at() needs an index inside
    // the string.
    if (path.size() >= 3 && path.at(1) == u':' && path.at(2) == u'/')
        return 3;
    return path.startsWith(u'/') ? 1 : 0;
}

// Puts the finished file on the disk, so that the rename never puts a file in place whose blocks the
// system could still fail to write. Empty when it is there, else the system's reason.
QString syncToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    const bool synced = ::fsync(fd) == 0;
    // Saved before close(), which may set errno itself; the value is used only when fsync failed.
    const int reason = errno;
    ::close(fd);
    return synced ? QString() : qt_error_string(reason);
}

// Removes the temporary workbook unless it was renamed into place.
class TemporaryPath {
public:
    explicit TemporaryPath(QString path)
        : m_path(std::move(path)) {}
    // Not copyable: a second owner of the path would delete the file while the first still needs
    // it.
    TemporaryPath(const TemporaryPath&) = delete;
    TemporaryPath& operator=(const TemporaryPath&) = delete;
    ~TemporaryPath() {
        if (!m_released && QFile::exists(m_path) && !QFile::remove(m_path))
            qCWarning(lcExport) << "temporary workbook left behind:" << m_path;
    }
    const QString& path() const { return m_path; }
    void release() { m_released = true; }

private:
    QString m_path;
    bool m_released = false;
};

QString headerText(int c) {
    return QString::number(c / 2 + 1) +
           (c % 2 == 0 ? QStringLiteral("#土壤温度") : QStringLiteral("#土壤水分"));
}

// Fills the first worksheet; returns the first error of the writer.
lxw_error fillSheet(lxw_workbook* workbook, int channelCount, const DecodingResult& records) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* reading = workbook_add_format(workbook);
    // The workbook owns both objects and workbook_close frees them, so the caller must close the
    // workbook after an error too.
    if (!sheet || !reading)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    format_set_num_format(reading, "#00.00");

    if (const lxw_error e = worksheet_write_string(sheet, 0, 0, "LD5840记录数据表", nullptr))
        return e;
    if (const lxw_error e = worksheet_write_string(sheet, 1, 0, "日期", nullptr))
        return e;
    for (int c = 0; c < channelCount; ++c) {
        // The temporary UTF-8 bytes live until the call returns, and the library keeps its own
        // copy. Column 0 holds the time, so channel c goes to column c + 1.
        if (const lxw_error e = worksheet_write_string(sheet, 1, lxw_col_t(c + 1),
                                                       headerText(c).toUtf8().constData(), nullptr))
            return e;
    }
    for (const DecodedRow& row : records.rows) {
        // The library counts rows from 0: chunk 1 goes to index 2, the third row, just below the
        // headers.
        const auto sheetRow = lxw_row_t(row.chunk + 1);
        const QByteArray time = (records.recordTimes.at(row.chunk) + u' ').toUtf8();
        if (const lxw_error e = worksheet_write_string(sheet, sheetRow, 0, time.constData(), nullptr))
            return e;
        // A row of 40 values is cut to 32; one of 6 writes 6 and leaves the cells to its right
        // empty.
        const int values = std::min(row.valueCount, kLastValueIndex + 1);
        for (int i = 0; i < values; ++i) {
            // The outer index is the value and the inner one the chunk, so a sheet row is gathered
            // across the outer list.
            const double value = readingValue(records.recordValues.at(i).at(row.chunk));
            if (const lxw_error e = worksheet_write_number(sheet, sheetRow, lxw_col_t(i + 1), value, reading))
                return e;
        }
    }
    return LXW_NO_ERROR;
}

// The writer's own text, with the system's reason when it left one (a full disk, a missing folder).
QString writerReason(lxw_error e, int systemError) {
    QString reason = QString::fromUtf8(lxw_strerror(e));
    if (systemError != 0)
        reason += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(systemError)));
    return reason;
}

} // namespace

void CreateNewDirectory(QString& path, QString* lastFailure) {
    if (!path.endsWith(u'/'))
        path += u'/';
    // For "/a/b/" the search starts at 1, finds the separators at 2 and 4, and so tries "/a" and
    // then "/a/b". An empty path has become "/" by now and creates nothing.
    qsizetype from = rootLength(path);
    while (true) {
        const qsizetype separator = path.indexOf(u'/', from);
        if (separator < 0)
            break;
        const QString directory = path.left(separator);
        std::error_code ec;
        // create_directory makes one level only, hence the walk from the parent down. It returns
        // false without an error for a directory that exists, so ec has to be tested as well.
        if (!std::filesystem::create_directory(fsPath(directory), ec) && ec) {
            qCInfo(lcExport) << "cannot create" << directory << QString::fromStdString(ec.message());
            if (lastFailure)
                *lastFailure = QString::fromLocal8Bit(ec.message().c_str());
        }
        from = separator + 1;
        if (from >= path.size())
            break;
    }
}

void removeStaleWorkbookTemporaries(const QString& folder) {
    // The name filter below is broader than the names this export gives: "~notes.tmp" passes it
    // but lacks the 32 hex digits, and is kept.
    static const QRegularExpression temporaryName(QStringLiteral(R"(\A~.+\.[0-9a-f]{32}\.tmp\z)"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("~*.tmp")}, QDir::Files | QDir::Hidden)) {
        if (!temporaryName.match(name).hasMatch())
            continue;
        if (QFile::remove(dir.filePath(name)))
            qCInfo(lcExport) << "removed a workbook left unfinished by an earlier export:" << name;
        else
            qCWarning(lcExport) << "cannot remove an unfinished workbook:" << dir.filePath(name);
    }
}

QString markerFilePath(const QString& programDir) {
    return programDir + QStringLiteral("excel.bz");
}

QString exportFileName(const QDateTime& time) {
    // The name holds neither year nor seconds, so two exports within one minute get the same name.
    const QDate d = time.date();
    const QTime t = time.time();
    return QStringLiteral("%1-%2-%3-%4.xls").arg(d.month()).arg(d.day()).arg(t.hour()).arg(t.minute());
}

bool writeRecordWorkbook(const QString& path, int channelCount, const DecodingResult& records,
                         QString* error) {
    const auto fail = [&](const QString& reason) {
        qCWarning(lcExport) << "workbook not written:" << path << reason;
        if (error)
            *error = reason;
        return false;
    };

    if (const QString unsafe = unsafeTargetReason(path); !unsafe.isEmpty())
        return fail(unsafe);
    const QFileInfo target(path);
    // Must run before this export creates its own temporary file, whose name fits the same pattern
    // and would be removed too.
    removeStaleWorkbookTemporaries(target.absolutePath());
    // In the target's folder, because a rename cannot move a file from one file system to another.
    TemporaryPath temporary(target.absolutePath() + QStringLiteral("/~") + target.fileName() + u'.' +
                            QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp"));
    {
        // Claims the name and finds out whether the folder takes a file at all, with the system's reason.
        QFile claim(temporary.path());
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(claim.errorString());
    }

    lxw_workbook* workbook = workbook_new(QFile::encodeName(temporary.path()).constData());
    if (!workbook)
        return fail(QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)));
    // A failed fill is not returned at once: the workbook still has to be closed to be freed.
    // TemporaryPath then removes the partial file that closing may write.
    const lxw_error filled = fillSheet(workbook, channelCount, records);
    // Cleared so that a value left by an earlier call is not reported as the reason for a failed
    // close, and copied right after, before other calls can change it.
    errno = 0;
    const lxw_error closed = workbook_close(workbook); // writes the file and frees the workbook
    const int closeErrno = errno;
    if (filled != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(filled)));
    if (closed != LXW_NO_ERROR)
        return fail(writerReason(closed, closeErrno));
    if (const QString notSynced = syncToDisk(temporary.path()); !notSynced.isEmpty())
        return fail(notSynced);

    std::error_code ec;
    std::filesystem::rename(fsPath(temporary.path()), fsPath(path), ec);
    if (ec)
        return fail(QString::fromLocal8Bit(ec.message().c_str()));
    // Reached only once the file carries its final name; until here the destructor is responsible
    // for it.
    temporary.release();
    return true;
}

} // namespace kt
