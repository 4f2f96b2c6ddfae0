#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace kt {

// archive.set: which archive the program writes to, and whether every decoding pass is stored. Entries like
// the login files: two fields in double quotes, comma-separated, CR LF; a number may stand without quotes.
//   "backend","postgresql"     (or "sqlite", the default)
//   "host","/run/postgresql"   (a host name, an address, or the folder of a Unix socket)
//   "port",5432
//   "database","kt3650"
//   "user","kt"
//   "importAfterPass",1
//   "lockWait",10              (seconds an import waits for another program's lock: 1 to 3600; default 10)
// The password is never in the file: it lives in the desktop keyring (see archivePasswordKey).
struct ArchiveSettings {
    enum class Backend { Sqlite, PostgreSql };
    Backend backend = Backend::Sqlite;
    QString host;
    int port = 5432;
    QString database;
    QString user;
    bool importAfterPass = false;
    int lockWaitSeconds = kDefaultLockWaitSeconds;

    static constexpr int kDefaultLockWaitSeconds = 10;
};

// Nothing with *error set when an entry is not of the form above or names an unknown backend or key.
std::optional<ArchiveSettings> parseArchiveSet(const QByteArray& content, QString* error);
QByteArray archiveSetText(const ArchiveSettings& settings);

// The keyring entry of the PostgreSQL password: "user@host:port/database".
QString archivePasswordKey(const ArchiveSettings& settings);

// recorders.set: the operator's name of the recorder on each port and station, one entry a line:
//   4,2,"冷库一号"
struct RecorderKey {
    int port = 0;
    int station = 0;
    friend bool operator==(const RecorderKey&, const RecorderKey&) = default;
};
inline size_t qHash(const RecorderKey& key, size_t seed = 0) {
    return ::qHash(qint64(key.port) << 32 | quint32(key.station), seed);
}
using RecorderNames = QHash<RecorderKey, QString>;

// Lines that are not of that form are skipped; *skipped counts them.
RecorderNames parseRecorderNames(const QByteArray& content, int* skipped = nullptr);
QByteArray recorderNamesText(const RecorderNames& names);
// "COM1-2号站": the name a recorder has until the operator gives it one.
QString defaultRecorderName(const RecorderKey& key);
// A name as it can be kept: without double quotes and line breaks, trimmed.
QString cleanRecorderName(const QString& name);

} // namespace kt
