/*
 * Reads, replaces and extends files with the system's reason for a failure, and splits text into
 * lines without copying it. A whole-file write fills a temporary file beside the target, flushes
 * and checks it, and then renames it over the target. FileAppender keeps its file open between
 * calls and opens it anew when the path no longer leads to the file it holds. Reading and both
 * ways of writing refuse what is not a regular file. The line functions return views, so the bytes
 * behind them must outlive the result.
 */
#include "model/textfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kt {

namespace {

QString systemReason(int error) {
    return qt_error_string(error);
}

void setError(QString* error, const QString& reason) {
    if (error)
        *error = reason;
}

// Writes all bytes, going on after short writes; false with errno set when the system takes no more.
bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller to report;
            // going on could loop forever.
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// The mode a new file gets: what the umask leaves of rw-rw-rw-, or rw------- for the owner alone.
mode_t modeFor(const QByteArray& target, FileAccess access) {
    if (access == FileAccess::OwnerOnly)
        return S_IRUSR | S_IWUSR;
    // The rename puts a new file in the old one's place, so the old mode is carried over: a file
    // with 0640 keeps 0640.
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    // The umask can only be read by setting it, so it is put back at once. With a umask of 022 a
    // new file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Flushes the folder's entry of the renamed file; a file system that cannot sync folders is not an error.
void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Six characters of mkstemp or QSaveFile; a name of one letter class only ("backup", "201231") is more
// likely a copy the operator made and is left alone.
bool isTemporarySuffix(const QString& suffix) {
    static const QRegularExpression six(QStringLiteral(R"(\A[A-Za-z0-9]{6}\z)"));
    if (!six.match(suffix).hasMatch())
        return false;
    const bool lower = suffix.contains(QRegularExpression(QStringLiteral("[a-z]")));
    const bool upper = suffix.contains(QRegularExpression(QStringLiteral("[A-Z]")));
    const bool digit = suffix.contains(QRegularExpression(QStringLiteral("[0-9]")));
    // "k3x9qz" mixes two classes and counts as temporary.
    return int(lower) + int(upper) + int(digit) >= 2;
}

QString fileKind(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

} // namespace

QString unsafeTargetReason(const QString& path) {
    // lstat() looks at a link itself and not at its target. A path that cannot be examined, such
    // as a file not made yet, gives no reason here; creating or opening it then reports its own
    // error.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("a symbolic link, not written through");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("not a regular file (%1)").arg(fileKind(info.st_mode));
    return {};
}

void removeStaleTemporaries(const QString& path) {
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    // For comm.set the prefix is "comm.set.", so only names that add a suffix to the full file
    // name are considered.
    const QString prefix = target.fileName() + u'.';
    const QStringList candidates = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : candidates) {
        if (!name.startsWith(prefix) || !isTemporarySuffix(name.sliced(prefix.size())))
            continue;
        // The listing also contains links to files, hence the second look; files of other users
        // stay.
        const QFileInfo candidate(folder.filePath(name));
        if (candidate.isFile() && !candidate.isSymLink() && candidate.ownerId() == ::geteuid())
            QFile::remove(candidate.filePath());
    }
}

bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error, FileAccess access) {
    // Checked before anything is created, because the rename would replace a link or a device
    // itself.
    if (const QString unsafe = unsafeTargetReason(path); !unsafe.isEmpty()) {
        setError(error, unsafe);
        return false;
    }
    const QString targetPath = QFileInfo(path).absoluteFilePath();
    removeStaleTemporaries(targetPath);
    const QByteArray target = QFile::encodeName(targetPath);
    // The temporary file lies in the target's folder because a rename cannot cross file systems.
    // mkostemp() writes the chosen name into this buffer, which the later steps use.
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, systemReason(errno));
        return false;
    }
    // For failures while the descriptor is open: the target stays untouched and the temporary file
    // goes. The reason arrives as an argument, before close() and unlink() can change errno.
    const auto fail = [&](int reason) {
        ::close(fd);
        ::unlink(temporary.constData());
        setError(error, systemReason(reason));
        return false;
    };
    // mkostemp() creates the file for its owner alone; the final mode is set before the rename
    // makes it visible under the target's name.
    if (::fchmod(fd, modeFor(target, access)) != 0)
        return fail(errno);
    if (!writeAll(fd, content.constData(), content.size()))
        return fail(errno);
    // The data must be on disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (::fsync(fd) != 0)
        return fail(errno);
    struct stat written {};
    if (::fstat(fd, &written) != 0)
        return fail(errno);
    if (written.st_size != content.size())
        return fail(EIO);
    // Some file systems report a write error only on closing. fail() is not used from here on,
    // since it would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int reason = errno;
        ::unlink(temporary.constData());
        setError(error, systemReason(reason));
        return false;
    }
    // The rename swaps the files in one step, so a reader finds either the old content or the new,
    // not a mixture.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int reason = errno;
        ::unlink(temporary.constData());
        setError(error, systemReason(reason));
        return false;
    }
    syncFolder(QFile::encodeName(QFileInfo(targetPath).absolutePath()));
    return true;
}

bool appendToFile(const QString& path, const QByteArray& bytes, QString* error) {
    // This appender lives for one call, so the file is opened and closed each time.
    FileAppender appender(path);
    return appender.append(bytes, error);
}

namespace {
template <typename Identity> Identity identityOf(const struct stat& info) {
    // Device and inode tell which file it is; with mode and owner included, a change of
    // permissions also makes the appender open the file again.
    return {quint64(info.st_dev), quint64(info.st_ino), quint32(info.st_mode), quint32(info.st_uid),
            quint32(info.st_gid)};
}
} // namespace

// Nothing is opened here; the first append() does that.
FileAppender::FileAppender(const QString& path)
    : m_nativePath(QFile::encodeName(path))
    , m_file(path) {}

// Looks the path up afresh and compares it with the file held open. When a log has been renamed or
// deleted the result is empty, and append() then opens the path again.
std::optional<qint64> FileAppender::heldSize() const {
    struct stat info {};
    if (!m_file.isOpen() || ::lstat(m_nativePath.constData(), &info) != 0 ||
        identityOf<Identity>(info) != m_held)
        return std::nullopt;
    return qint64(info.st_size);
}

bool FileAppender::open(QString* error) {
    // Opening a FIFO for writing would wait for a reader that never comes.
    if (const QString unsafe = unsafeTargetReason(m_file.fileName()); !unsafe.isEmpty()) {
        setError(error, unsafe);
        return false;
    }
    // Unbuffered: a write that fails part way leaves nothing buffered that closing would still put after
    // the truncation below, and every append reaches the system before it returns.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        setError(error, m_file.errorString());
        return false;
    }
    struct stat info {};
    // The identity is taken from the open handle and not from the path, so it describes the file
    // that was really opened.
    if (::fstat(m_file.handle(), &info) != 0) {
        setError(error, systemReason(errno));
        m_file.close();
        return false;
    }
    m_held = identityOf<Identity>(info);
    return true;
}

bool FileAppender::append(const QByteArray& bytes, QString* error) {
    // This size is the point to return to if the write fails, so it must be known before the first
    // byte goes out.
    std::optional<qint64> before = heldSize();
    if (!before) {
        m_file.close();
        if (!open(error))
            return false;
        before = m_file.size();
    }
    // Cleared so that a value found after the write does not stem from an earlier call.
    errno = 0;
    const bool written = m_file.write(bytes) == bytes.size() && m_file.flush();
    const int writeErrno = errno; // a write cut short (full disk) sets no error on the file, only errno
    if (!written) {
        setError(error, m_file.error() != QFileDevice::NoError || writeErrno == 0
                            ? m_file.errorString()
                            : qt_error_string(writeErrno));
        // If 40 of 100 bytes reached a file of 1000, it is cut back to 1000. Closing it makes the
        // next append() open and check the path again.
        m_file.resize(*before); // no partial line stays behind
        m_file.close();
        return false;
    }
    return true;
}

// An empty result may be an empty file or a failure, and success does not touch *error. A caller
// that tells them apart by the text must pass in an empty string.
QByteArray readWholeFile(const QString& path, QString* error, qint64 maxSize) {
    // Non-blocking, so that a FIFO put in place of the file cannot hold the open; refused below.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        setError(error, systemReason(errno));
        return {};
    }
    const auto fail = [&](const QString& reason) {
        ::close(fd);
        setError(error, reason);
        return QByteArray();
    };
    struct stat info {};
    // The checks ask the open descriptor, so they concern the very file that is read.
    if (::fstat(fd, &info) != 0)
        return fail(systemReason(errno));
    if (!S_ISREG(info.st_mode))
        return fail(QStringLiteral("not a regular file"));
    if (info.st_size > maxSize)
        return fail(QStringLiteral("larger than %1 bytes").arg(maxSize));
    // The spare byte lets the end show without growing the buffer: for 10 bytes it holds 11, the
    // first read can bring 10 and the next returns 0.
    QByteArray content(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    while (total < content.size()) {
        const ssize_t got = ::read(fd, content.data() + total, size_t(content.size() - total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(systemReason(errno));
        }
        if (got == 0)
            break;
        total += got;
        if (total > maxSize)
            return fail(QStringLiteral("larger than %1 bytes").arg(maxSize));
        // The file can grow while it is read, so the buffer doubles, up to one byte over the
        // limit. With a limit of 100 a full buffer of 80 becomes 101, and a 101st byte is then
        // refused above.
        if (total == content.size())
            content.resize(content.size() * 2 > maxSize + 1 ? maxSize + 1 : content.size() * 2);
    }
    ::close(fd);
    content.resize(total);
    return content;
}

QByteArrayView withoutByteOrderMark(QByteArrayView content) {
    return content.startsWith("\xEF\xBB\xBF") ? content.sliced(3) : content;
}

QList<QByteArrayView> linesWithEnds(QByteArrayView content) {
    QList<QByteArrayView> lines;
    qsizetype begin = 0;
    const qsizetype n = content.size();
    while (begin < n) {
        qsizetype end = begin;
        while (end < n && content[end] != '\r' && content[end] != '\n')
            ++end;
        // CR LF counts as one end of two bytes, so "a\r\n\r\nb" gives "a\r\n", "\r\n" and "b".
        // Text that closes with a line end gets no extra empty line.
        if (end < n)
            end += content[end] == '\r' && end + 1 < n && content[end + 1] == '\n' ? 2 : 1;
        lines.append(content.sliced(begin, end - begin));
        begin = end;
    }
    return lines;
}

QByteArrayView withoutTerminator(QByteArrayView line) {
    // LF goes before CR, so that CR LF is removed whole and either one alone as well.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

QList<QByteArrayView> textLines(QByteArrayView content) {
    // The mark is dropped before splitting, or it would stick to the first line.
    QList<QByteArrayView> lines = linesWithEnds(withoutByteOrderMark(content));
    for (QByteArrayView& line : lines)
        line = withoutTerminator(line);
    return lines;
}

} // namespace kt
