#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <optional>

namespace kt {

// A tmpfs mounted on a folder for the test's lifetime; only root (with the mount capability) gets one.
class TmpfsMount {
public:
    TmpfsMount(const QString& path, const char* options)
        : m_path(QFile::encodeName(path)) {
        m_mounted = ::geteuid() == 0 && ::mount("tmpfs", m_path.constData(), "tmpfs", 0, options) == 0;
    }
    ~TmpfsMount() {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    bool mounted() const { return m_mounted; }
    bool makeReadOnly() {
        return ::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray m_path;
    bool m_mounted = false;
};

// Fills the file system that holds the folder until it takes no more, in the file "filler".
inline void fillDisk(const QString& folder) {
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
}

// The soft file-size limit for the object's lifetime; writes beyond it fail with EFBIG (SIGXFSZ ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_before); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_before{};
    bool m_set = false;
};

// A folder whose disk turns full at fill(): a small tmpfs filled up to its last byte when the test may
// mount one, else a file-size limit of limitBytes for the whole process (every file, wherever it lies).
// empty() lifts the limit or removes the filler again.
//
//   FullDisk disk(folder, useTmpfs);
//   if (!disk.usable()) GTEST_SKIP() / QSKIP(...);
//   disk.fill(4);  ...the save...  disk.empty();
class FullDisk {
public:
    FullDisk(const QString& folder, bool tmpfs)
        : m_folder(folder) {
        if (tmpfs)
            m_mount.emplace(folder, "size=256k");
    }
    bool usable() const { return !m_mount || m_mount->mounted(); }
    bool fill(rlim_t limitBytes) {
        if (m_mount) {
            fillDisk(m_folder);
            return true;
        }
        return m_limit.emplace(limitBytes).isSet();
    }
    void empty() {
        m_limit.reset();
        QFile::remove(QDir(m_folder).filePath(QStringLiteral("filler")));
    }

private:
    QString m_folder;
    std::optional<TmpfsMount> m_mount;
    std::optional<FileSizeLimit> m_limit;
};

} // namespace kt
