#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>

#include <optional>

namespace kt {

// The program's small files. Each call opens, writes and closes; only a FileAppender holds a file open.

// Who may read a file the program writes: everyone the user's umask lets (settings, logs, workbooks), or
// the owner alone (files that hold account names and password hashes).
enum class FileAccess { Shared, OwnerOnly };

// The largest settings or account file the program reads; anything bigger is not one of its files.
inline constexpr qint64 kMaxSettingsFileSize = 1024 * 1024;

// Why a file the program writes must not take the place of what lies at path: a symbolic link (a save
// would write through it to wherever it points) or something other than a regular file (a device node, a
// FIFO, a folder), named with what it is. Empty when path is missing or a regular file.
QString unsafeTargetReason(const QString& path);

// Replaces the file whole through a temporary file "<name>.XXXXXX" in the same folder and a rename. A
// target that unsafeTargetReason refuses is left as it is, with the reason in *error. Every step is checked
// (each write, the size written, the flush to the disk, the close); on any failure the temporary file is
// removed, the old file stays untouched and *error names the system's reason. A new file gets the access
// asked for; an existing Shared file keeps its mode, an OwnerOnly file is always rewritten 0600. Temporary
// files of the same target left by an earlier save that was killed are removed.
[[nodiscard]] bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error,
                                       FileAccess access = FileAccess::Shared);

// Removes "<name>.XXXXXX" files beside path that a save killed before its rename left behind.
void removeStaleTemporaries(const QString& path);

// Appends the bytes in one write (created when missing). On failure *error names the reason; a failed
// append leaves the file at its old length, so the file holds whole lines only. A symbolic link or
// something other than a regular file in its place (a FIFO, a device, a folder) is refused without waiting.
[[nodiscard]] bool appendToFile(const QString& path, const QByteArray& bytes, QString* error);

// Appends to one file as appendToFile does, one append after another, holding the file open in between.
// After each append the file holds what appendToFile would have left: the bytes go to the system in the
// append's write, none is held back, so that a reader or a crash meets every append that returned. Before
// each append the path is looked at again: when it no longer names the file held open (removed, moved,
// replaced by another file, a link or a node) or that file's mode or owner changed, the file is opened
// again as appendToFile opens it. A failed append closes it.
class FileAppender {
public:
    explicit FileAppender(const QString& path);
    FileAppender(const FileAppender&) = delete;
    FileAppender& operator=(const FileAppender&) = delete;

    [[nodiscard]] bool append(const QByteArray& bytes, QString* error);

private:
    // What tells the file held open from another one at the path.
    struct Identity {
        quint64 device = 0;
        quint64 inode = 0;
        quint32 mode = 0;
        quint32 owner = 0;
        quint32 group = 0;
        bool operator==(const Identity&) const = default;
    };
    // The size of the file held open when the path still names it.
    std::optional<qint64> heldSize() const;
    bool open(QString* error);

    QByteArray m_nativePath;
    QFile m_file;
    Identity m_held;
};

// The whole file; empty with *error set when it cannot be read. Only a regular file of at most maxSize
// bytes is read: a FIFO, a device or a folder in its place is refused without blocking, and so is a file
// that is too big, with the reason in *error.
QByteArray readWholeFile(const QString& path, QString* error, qint64 maxSize = kMaxSettingsFileSize);

// The content without a leading UTF-8 byte order mark.
QByteArrayView withoutByteOrderMark(QByteArrayView content);

// The lines of a text, each with its own terminator (CR LF, LF, a lone CR or none at the end), so that
// joining them gives the text back byte for byte; an empty text has none.
QList<QByteArrayView> linesWithEnds(QByteArrayView content);
// A line without its CR LF, LF or CR.
QByteArrayView withoutTerminator(QByteArrayView line);

// The lines of a text, each without its terminator; a line ends at CR LF, LF or a lone CR. A leading byte
// order mark is not part of the first line; a last line without terminator is kept, an empty text has none.
QList<QByteArrayView> textLines(QByteArrayView content);

} // namespace kt
