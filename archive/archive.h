#pragma once

#include "archive/archivesettings.h"
#include "archive/audittrail.h"
#include "archive/clocksettings.h"
#include "archive/collectorstate.h"
#include "records/analysis.h"
#include "records/recordtable.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kt {

// Where an archive lies and how to reach it. The password is handed in by the caller (from the keyring);
// the archive never writes it anywhere.
struct ArchiveLocation {
    ArchiveSettings::Backend backend = ArchiveSettings::Backend::Sqlite;
    QString sqlitePath; // archive.sqlite in the program folder
    QString host;       // PostgreSQL: host name, address or socket folder
    int port = 5432;
    QString database;
    QString user;
    QString password;
    // SQLite: how long to wait for another program's write lock before "database is locked".
    int busyTimeoutMs = ArchiveSettings::kDefaultLockWaitSeconds * 1000;
    int connectTimeoutSeconds = 5; // PostgreSQL: how long to wait for the server
    // PostgreSQL: how long a statement waits for a lock another session holds, and how long any statement
    // may run, so that an unattended import ends with a reason instead of waiting for ever.
    int lockTimeoutMs = ArchiveSettings::kDefaultLockWaitSeconds * 1000;
    int statementTimeoutMs = 300000;
    // Whether opening may make the archive: a SQLite file or the schema of an empty database. Only the
    // commands that store records are to make one; the others refuse an archive that is not there.
    enum class Creation { Allowed, Refused };
    Creation creation = Creation::Allowed;

    static ArchiveLocation sqlite(const QString& path) {
        ArchiveLocation location;
        location.sqlitePath = path;
        return location;
    }
    static ArchiveLocation fromSettings(const ArchiveSettings& settings, const QString& sqlitePath,
                                        const QString& password);
};

// What an import did. On failure nothing of it was stored and `error` names the archive and the reason.
struct [[nodiscard]] ArchiveImport {
    bool ok = false;
    int added = 0;      // records stored now
    int present = 0;    // records whose (recorder, time) the archive held already, or that came twice
    int unreadable = 0; // records whose time is not a date (RecordTable::kNoTime); never stored
    // [row of the table] the UTC instant the record is kept at; RecordTable::kNoTime for an unreadable one.
    QVector<std::int64_t> instants;
    QString error;
};

struct [[nodiscard]] ArchiveRange {
    bool ok = false;
    RecordTable
        table; // rows in the order of their instants, which the table holds; numbers 0, timeTexts empty
    // The measurement types changed within the range; table.channelTypes are those of the first row.
    bool mixedTypes = false;
    QString error;
};

struct [[nodiscard]] ArchiveCount {
    bool ok = false;
    std::int64_t count = 0;
    QString error;
};

// A record's recorder time and its UTC instant; the one minus the other is the offset its clock was set with.
struct ArchivedMoment {
    std::int64_t time = 0;
    std::int64_t instant = 0;
    friend bool operator==(const ArchivedMoment&, const ArchivedMoment&) = default;
};

struct [[nodiscard]] ArchiveSpan {
    bool ok = false;
    std::optional<std::int64_t> first; // the lowest recorder time; nothing when the archive holds no record
    std::optional<std::int64_t> last;  // the highest recorder time
    // The records with the earliest and the latest instant (the first and last made).
    std::optional<ArchivedMoment> earliest;
    std::optional<ArchivedMoment> latest;
    QString error;
};

struct [[nodiscard]] ArchiveAuditAppend {
    bool ok = false;
    AuditEntry entry;
    QString error;
};

struct [[nodiscard]] ArchiveAuditEntries {
    bool ok = false;
    std::vector<AuditEntry> entries; // in seq order
    QString error;
};

struct [[nodiscard]] ArchiveAuditCheck {
    bool ok = false; // the trail could be read; check.whole() says whether it is unbroken
    AuditCheck check;
    QString error;
};

struct [[nodiscard]] ArchiveRecorders {
    bool ok = false;
    QStringList names;
    QString error;
};

// Whether the archive knows a recorder: by its records, by the register.
struct [[nodiscard]] ArchiveKnown {
    bool ok = false;
    bool hasRecords = false;
    bool registered = false;
    QString error;
};

// A recorder of the site as the register keeps it: the name its records are archived under and how to reach
// it.
struct RegisteredRecorder {
    QString name;
    QString port; // a device path, COMn or a network address ("tcp://10.0.0.7:4001")
    int station = 2;
    int baud = 9600;
    int type0 = -1; // measurement type codes of the two channels; -1: none given
    int type1 = -1;
    QString profile; // the limits profile its records are judged by; empty: none
    friend bool operator==(const RegisteredRecorder&, const RegisteredRecorder&) = default;
};

struct [[nodiscard]] ArchiveClockSettings {
    bool ok = false;
    std::vector<ClockSetting> settings; // in the order they were made
    QString error;
};

struct [[nodiscard]] ArchiveRegister {
    bool ok = false;
    QList<RegisteredRecorder> recorders; // by name
    // [i]: the latest setting of recorders[i]'s clock, whose offset its records take now; nothing without
    // one.
    QList<std::optional<ClockSetting>> latestClock;
    QString error;
};

// One profile as it was set, with when (this computer's time) and for which channel (0-based).
struct ArchivedProfile {
    std::int64_t id = 0; // ascending in the order they were set
    QDateTime setAt;
    int channel = 0;
    ChannelProfile profile;
};

struct [[nodiscard]] ArchiveProfiles {
    bool ok = false;
    QVector<ArchivedProfile> history; // in the order they were set
    QString error;
    // Each channel's timeline (Archive::kChannels of them), as resolveProfiles makes it from the history.
    QVector<ProfileTimeline> timelines() const;
};

// A report as made: which records it shows and their digest (recorddigest.h). The digests of its profiles
// and content (reportdigest.h) and the SHA-256 of its PDF go into its chained entry only (reportentries.h):
// report() leaves them empty.
struct ReportRow {
    QString id; // a UUID without braces
    QString recorder;
    std::int64_t from = 0; // the range asked for, recorder time
    std::int64_t to = 0;
    int records = 0;
    QString digest;
    QDateTime madeAt;
    QString profilesDigest;
    QString contentDigest;
    QString document;
};

struct [[nodiscard]] ArchiveReport {
    bool ok = false;
    std::optional<ReportRow> report; // nothing when the archive holds no report of the id
    QString error;
};

// A signature of a report: who signed it (the account and the name it is printed with), what the signature
// means ("编写", "审核", "批准"), when, and the digest of the records it was given to. Its chained entry
// also names the report's content digest and the SHA-256 of the PDF signed; signatures() leaves them empty.
struct SignatureRow {
    QString reportId;
    QString account;
    QString fullName;
    QString meaning;
    std::int64_t utcMs = 0; // set by the archive when it is kept
    QString localTime;      // the computer's local time then, as in the audit trail
    QString digest;
    QString contentDigest;
    QString document;
};

// What a signature may mean, in the order a report is usually signed.
inline QStringList signatureMeanings() {
    return {QStringLiteral("编写"), QStringLiteral("审核"), QStringLiteral("批准")};
}
// The meaning a command line gives, in either of the program's languages ("批准", "Approved", "approved"),
// as the archive keeps it; nothing for another word.
std::optional<QString> signatureMeaningOf(const QString& given);

struct [[nodiscard]] ArchiveSignatures {
    bool ok = false;
    std::vector<SignatureRow> signatures; // in the order they were given
    QString error;
};

struct [[nodiscard]] ArchiveWrite {
    bool ok = false;
    QString error;
};

// What a rename moved: records given the new name, and records the new name already held at their instant.
struct [[nodiscard]] ArchiveRename {
    bool ok = false;
    QString error;
    qint64 moved = 0;
    qint64 duplicates = 0;
};

struct [[nodiscard]] ArchiveCurrentReadings {
    bool ok = false;
    std::vector<CurrentReading> readings; // by instant
    QString error;
};

struct [[nodiscard]] ArchiveWatched {
    bool ok = false;
    std::vector<WatchedRecorder> recorders; // by name
    QString error;
};

struct [[nodiscard]] ArchiveCollectorRun {
    bool ok = false;
    std::optional<CollectorRun> run; // nothing when no collector ever served the archive
    QString error;
};

struct [[nodiscard]] ArchiveCollectorDownloads {
    bool ok = false;
    std::vector<CollectorDownload> downloads; // in the order they were made
    QString error;
};

// The record archive: every record once, keyed by (recorder, UTC instant), with its recorder time, its
// channel values (in hundredths) and the measurement type codes it was recorded with. A record's instant
// comes from the settings of its recorder's clock (clocksettings.h), so that the hour a clock set back in
// autumn repeats is kept once per reading. Backed by one SQLite file (created on
// first use) or a PostgreSQL database that several PCs share. The schema carries a version; opening an
// older archive migrates it, a newer one or a version the program never wrote is refused, and so is an
// archive holding triggers or views the program did not make. A new SQLite file is readable by its owner
// alone.
//
// The connection is made on first use and kept; a failed operation drops it, so the next one reconnects
// (after a lost server, a full disk, a lock).
//
// The audit trail (table audit) is append-only: triggers refuse UPDATE and DELETE, and each entry holds the
// hash of the one before and of its own content (audittrail.h), so that an entry changed or removed behind
// the program's back breaks the chain. Imports and schema upgrades append their entry in their own
// transaction; the entries name the actor (setActor; the system user by default). Operations never throw and
// never end the program; each failure comes back as a result with a reason naming the archive, and is logged
// under kt.archive.
class Archive {
public:
    static constexpr int kSchemaVersion = 7;
    static constexpr int kChannels = 2; // channels kept per record; further ones are not stored

    explicit Archive(ArchiveLocation location);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // The archive as the operator knows it: the SQLite file's path or postgresql://user@host:port/database.
    QString name() const;

    // Connects and brings the schema up to date. Every operation does this when needed.
    [[nodiscard]] bool open(QString* error);
    void close();

    // Adds the table's records in one transaction, skipping (recorder, instant) pairs the archive holds. The
    // table's rows are in the order the recorder's memory holds them; their instants come from the
    // recorder's clock settings, and a recorder without one first gets this computer's offset now.
    ArchiveImport import(const QString& recorder, const RecordTable& table);
    // The recorder's records with from <= recorder time <= to, in the order of their instants.
    ArchiveRange range(const QString& recorder, std::int64_t from, std::int64_t to);
    ArchiveCount count(const QString& recorder, std::int64_t from, std::int64_t to);
    ArchiveSpan span(const QString& recorder);
    // The recorders with records, in the order of their names. Found along the records' key one name after
    // the other, so that the cost grows with the recorders, not with their records.
    ArchiveRecorders recorders();
    // Looks the one name up on the records' key and in the register, whatever else the archive holds.
    ArchiveKnown knows(const QString& recorder);
    // The register of the site's recorders, shared by every PC that uses the archive.
    ArchiveRegister registeredRecorders();
    // Adds the recorder, or replaces the entry of its name; a recorder without a clock setting gets this
    // computer's offset now as its first. False with *error set on failure.
    [[nodiscard]] bool registerRecorder(const RegisteredRecorder& recorder, QString* error);
    // The settings of the recorder's clock, and a new one ("写时钟", "同步时钟", clock --sync).
    ArchiveClockSettings clockSettings(const QString& recorder);
    ArchiveWrite addClockSetting(const QString& recorder, const ClockSetting& setting);
    // A setting made by this computer at `when`: its offset then, the recorder time it gives.
    static ClockSetting computerSetting(const QDateTime& when, const QString& how);

    // Who the audit entries of this archive object name: the logged-in account, or the system user.
    void setActor(const QString& user) { m_actor = user; }
    const QString& actor() const { return m_actor; }
    ArchiveAuditAppend appendAudit(const AuditEvent& event);
    ArchiveAuditEntries auditEntries(const AuditFilter& filter = {});
    // Reads the whole trail in seq order and checks its chain.
    ArchiveAuditCheck verifyAudit();
    // Keeps a profile of the recorder's channel (0-based) beside those set before it, with its "通道设置"
    // audit entry (the channel's profile before, the new one, the reason given) in one transaction. Every
    // change of a profile, from the window or the command line, goes through here.
    ArchiveWrite addProfile(const QString& recorder, int channel, const ChannelProfile& profile,
                            const QDateTime& setAt, const QString& reason = {});
    // Every profile set for the recorder, both channels.
    ArchiveProfiles profiles(const QString& recorder);
    // Gives the recorder `from` the name `to` everywhere the archive names a recorder by it (records,
    // profiles, clock settings, the register, the collector's state), with its "记录仪改名" audit entry, in
    // one transaction. With merge, `to` may already hold records: each instant is kept once (the one `to`
    // held), and the register keeps `to`'s entry; without, a name in use is refused. Reports and signatures
    // keep the name they were made with.
    ArchiveRename renameRecorder(const QString& from, const QString& to, bool merge, const QString& reason);
    // Keeps the report's row (made by the actor) and its "report made" audit entry, in one transaction.
    ArchiveWrite addReport(const ReportRow& report);
    ArchiveReport report(const QString& id);
    // Keeps the signature and its "签署报告" audit entry in one transaction, both stamped with the same
    // time. The caller has checked the signer's password and that the digest is the report's; the archive
    // refuses a signature whose report it does not hold or whose digest is not the report's.
    ArchiveWrite addSignature(const SignatureRow& signature);
    ArchiveSignatures signatures(const QString& reportId);

    // The collector service's part (collectorstate.h): current values, kept apart from the records; each
    // recorder's state as last seen; the service's run; its downloads with the clock offset of each.
    // A poll round in one transaction: the readings that came (recorder, reading) and the recorders' states,
    // each adding or replacing the entry of its name.
    ArchiveWrite keepPoll(const std::vector<std::pair<QString, CurrentReading>>& readings,
                          const std::vector<WatchedRecorder>& states);
    ArchiveCurrentReadings currentReadings(const QString& recorder, std::int64_t fromMs, std::int64_t toMs);
    ArchiveWatched watched();
    ArchiveWrite putCollectorRun(const CollectorRun& run);
    ArchiveCollectorRun collectorRun();
    ArchiveWrite addCollectorDownload(const CollectorDownload& download);
    ArchiveCollectorDownloads collectorDownloads(const QString& recorder);

private:
    // The open guard every operation starts with: without a connection the result carries the reason and
    // body(result) does not run.
    template <typename Result, typename Body> Result whenOpen(Body&& body);
    // A read on the open connection: body(result) returns empty on success, else the reason; the result then
    // holds nothing but the reason, naming what was being done.
    template <typename Result, typename Body> Result read(const QString& what, Body&& body);
    bool migrate(QString* error);
    // Runs work in one transaction (BEGIN IMMEDIATE in SQLite, so that appends are serialised): work returns
    // empty on success, else the reason, and the transaction is rolled back. On failure the result names
    // what was being done.
    ArchiveWrite inTransaction(const QString& what, const std::function<QString(QSqlQuery&)>& work);
    // Appends within the caller's transaction; empty on success, else the reason.
    QString appendAuditInTransaction(const AuditEvent& event, AuditEntry* entry);
    // Runs each audit row (seq order, filtered in SQL where it can be) through `take` until it returns false.
    QString readAudit(const AuditFilter& filter, const std::function<bool(AuditEntry&&)>& take);
    bool refuseForeignObjects(QString* error);
    // The recorder's records with from <= recorder time (or instant) <= to, on the open connection; nothing
    // on failure.
    enum class Between { RecorderTimes, Instants };
    std::optional<std::int64_t> storedBetween(const QString& recorder, std::int64_t from, std::int64_t to,
                                              Between between, QString* reason);
    // On the open connection; empty on success, else the reason.
    QString readClockSettings(const QString& recorder, std::vector<ClockSetting>* settings);
    QString insertClockSetting(const QString& recorder, const ClockSetting& setting);
    // What PRAGMA quick_check finds wrong with a SQLite file; empty when it finds nothing.
    QString damage();
    // The reason of a range whose rows came out of time order.
    QString outOfOrder();
    QString failure(const QString& what, const QString& reason); // logs, closes the connection
    bool isSqlite() const { return m_location.backend == ArchiveSettings::Backend::Sqlite; }

    ArchiveLocation m_location;
    QString m_connection;
    bool m_open = false;
    QString m_actor;
};

} // namespace kt
