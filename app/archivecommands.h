#pragma once

#include "app/mainmodel.h"
#include "archive/archive.h"
#include "archive/archivesettings.h"
#include "archive/audittrail.h"
#include "archive/profilechange.h"
#include "records/downloadcheck.h"
#include "records/recordtable.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kt {

class CredentialStore;
class LastPass;
class Link;
class RecordCommands;
class RecorderState;
struct ChannelSetup;
struct ProgramEnvironment;

// The operator's "2024-05-17 08:30" (or only the date) as a recorder time; endOfDay reaches the end of the
// minute or day. Nothing when it is not one.
std::optional<std::int64_t> typedRecorderTime(const QString& text, bool endOfDay);
// The zone a recorder's clock keeps, by the UTC offset it was set with: "UTC+02:00".
QString clockZoneText(std::int64_t offsetSeconds);

// The commands of the record archive, attached to the window model by control name:
// - the recorder's name per port and station (txtRecorderName, kept in recorders.set; "保存名称"); for a
//   recorder of the register it is the register's name, and a name changed in the field renames the
//   registered recorder in the archive (asked first, audited; its records, profiles and clock settings
//   follow);
// - "存入档案": the records of the last decoding pass (the LastPass given) into the archive, and with
//   chkArchiveAfterPass set (kept in archive.set) the same after every pass;
// - "查看档案": an archive range (cboArchiveRecorder, txtArchiveFrom, txtArchiveTo) handed to the browse
//   handler; cboArchiveRecorder lists the archived recorders with their first and last made records' times,
//   each with its clock's zone ("冷库A（2026-07-01 12:00 UTC+02:00 至 2026-10-25 03:00 UTC+01:00）");
// - "保存密码": the PostgreSQL password into the desktop keyring;
// - "清条数" and "清指针" ask first (default No), naming how many of the recorder's records the archive
//   lacks; confirmed, the record commands send their frames unchanged.
// Archive failures are told to the operator with the archive's name and the reason; nothing stops.
class ArchiveCommands {
public:
    // recorder: the name the range was read for; archive: the archive's name.
    using BrowseHandler = std::function<void(const RecordTable& table, const QString& source,
                                             const QVector<ProfileTimeline>& profiles,
                                             const QString& recorder, const QString& archive)>;
    using ProfilesHandler =
        std::function<void(const QString& recorder, const QVector<ProfileTimeline>& profiles)>;

    // The records' size in memory, for the guarded clears, follows the channel setup; the record count is the
    // recorder state's.
    ArchiveCommands(MainModel& model, Link& link, const ProgramEnvironment& env, RecordCommands& records,
                    const LastPass& lastPass, const ChannelSetup& channels, const RecorderState& recorder);
    ~ArchiveCommands();

    // Reads archive.set and recorders.set and attaches the commands. After RecordCommands::wire(): it
    // replaces the two clear commands by their guarded forms.
    void wire();
    // A decoding pass ended and the last pass holds its records (none for an empty raw text): they are
    // stored at once when chkArchiveAfterPass is set. A pass whose download check found something (fewer
    // records than the recorder holds, gaps, times going backwards) is stored only when the operator says
    // so; check is the pass's, null when it was not checked.
    void passDecoded(const DownloadCheck* check);
    // Where the PostgreSQL password is kept; without one the archive connects without a password.
    void setCredentialStore(CredentialStore* store) { m_store = store; }
    // The account the audit entries name: the logged-in one (the system user until a login).
    void setActor(const QString& user) { m_actor = user; }
    const QString& actor() const { return m_actor; }
    // Appends an entry to the archive's audit trail, naming `user` or else the actor. A failure is noted
    // on the status line and logged; the command that caused the event is not undone.
    bool record(const AuditEvent& event, const QString& user = {});
    // Keeps a setting of the recorder's clock in the register ("写时钟", "同步时钟"); a failure is noted and
    // logged as for record().
    bool recordClockSetting(const QString& recorder, const ClockSetting& setting);
    // The trail's entries that match the filter, in seq order; *error set when the archive cannot be read.
    std::vector<AuditEntry> auditEntries(const AuditFilter& filter, QString* error);
    ArchiveAuditCheck verifyAudit();

    // Opens "审计记录"; the window sets it.
    void setAuditViewer(std::function<void()> viewer) { m_auditViewer = std::move(viewer); }

    // "通道设置": the recorder's profiles, read and changed as `kt3650ctl profile` does. A failure comes
    // back with the reason naming the archive; nothing is told here, the dialog shows it.
    ArchiveProfiles profiles(const QString& recorder);
    // The change is kept with its "通道设置" audit entry, the reason the operator gave in it.
    ProfileStore storeProfile(const QString& recorder, int channel, const ProfileChange& change,
                              const QString& reason = {});
    // The profiles that judge a decoding pass of the recorder: the archive's, when an archive exists. Without
    // an archive yet nothing is read and none is created; an archive that cannot be read is noted.
    QVector<ProfileTimeline> passProfiles(const QString& recorder);
    // Whether the archive is there to read: the SQLite file exists, or a PostgreSQL server is set.
    bool archiveExists() const;
    // Opens "通道设置" for a recorder (empty: the one of the port and station, txtRecorderName); the window
    // sets the editor.
    void setProfileEditor(std::function<void(const QString& recorder)> editor) {
        m_profileEditor = std::move(editor);
    }
    // The name the register gives the recorder at a port and station: nullopt when none is registered
    // there; a register that cannot be read leaves its reason in error. The site commands set it.
    using RegisteredName = std::function<std::optional<QString>(const RecorderKey& key, QString* error)>;
    void setRegisteredName(RegisteredName lookup) { m_registeredName = std::move(lookup); }
    void openProfileEditor(const QString& recorder);
    // Told after every profile kept, with the recorder's new timelines.
    void setProfilesHandler(ProfilesHandler handler) { m_profilesStored = std::move(handler); }

    // The recorder's archived records between the times the operator typed ("2024-05-17 08:30" or a date;
    // an empty end reaches its first or last record), with the text naming them ("档案“…” … 至 …").
    // Nothing when the times or the archive cannot be read, which the operator is told.
    struct BrowsedRange {
        ArchiveRange range;
        QString source;
    };
    std::optional<BrowsedRange> readRange(const QString& recorder, const QString& from, const QString& to);

    // Receives the table of "查看档案"; the records workspace shows it.
    void setBrowseHandler(BrowseHandler handler) { m_browse = std::move(handler); }

    void storeLastPass();
    void browseArchive();
    void keepRecorderName();
    void toggleStoreAfterPass();
    void enterArchivePassword();
    void cmdWriteREC_Click();
    void cmdClearRecCount_Click();

    const ArchiveSettings& settings() const { return m_settings; }
    QString archiveName();
    // The names the archive holds records of, for the browse field's completion.
    QStringList archivedRecorders();
    // Fills cboArchiveRecorder from the archive, keeping the recorder chosen; a failure is noted. Runs as
    // the list opens (cboArchiveRecorder_DropDown) and after an import added records.
    void refreshArchivedRecorders();
    // Chooses the recorder in cboArchiveRecorder when the archive holds records of it.
    void chooseArchivedRecorder(const QString& name);
    // The name the recorder at the port and station is archived under (recorders.set, else "COM1-2号站").
    QString recorderNameFor(const RecorderKey& key) const;
    // The register of the site's recorders, and entries added to it (each replaces the one of its name).
    ArchiveRegister registeredRecorders();
    [[nodiscard]] bool registerRecorders(const QList<RegisteredRecorder>& recorders, QString* error);
    // Keeps a report's row and its "report made" entry (named after the actor) in the archive.
    ArchiveWrite keepReport(const ReportRow& report);
    // Runs an act on the archive, opened for it (naming the actor) and closed after it.
    void withArchive(const std::function<void(Archive&)>& act);

private:
    struct ClearCheck {
        bool proceed = true;                    // false: the command could not start (port busy); say nothing
        std::optional<std::int64_t> onRecorder; // valid records on the recorder
        std::int64_t missing = 0;               // of them, not in the archive
        QString unknown;                        // why the archive could not be compared, if it could not
    };
    Archive& archive();
    // Each command opens the archive and closes it at its end, so that nothing is held open between
    // commands: a moved file, a restarted server or a new password is found by the next command.
    void closeArchive();
    void followRecorder();
    std::optional<RecorderKey> currentKey() const;
    bool rememberRecorderName(bool tellSuccess);
    // The register's name for the recorder at key; nullopt when none is registered there or the register
    // cannot be read (the reason in error).
    std::optional<QString> registeredNameFor(const RecorderKey& key, QString* error) const;
    // Renames the registered recorder from to to in the archive once the operator agreed; false otherwise.
    bool renameRegistered(const QString& from, const QString& to);
    bool saveSettings();
    void importLastPass(bool afterPass);
    void guardClear(const QString& command, void (RecordCommands::*clear)());
    ClearCheck checkBeforeClear(const QString& command);
    std::optional<std::int64_t> readRecordTime(std::int64_t record);
    void tell(const QString& text, Message::Icon icon, const QString& informative = {});

    // The recorder "查看档案" and "通道设置" of the archive panel name: the one chosen in cboArchiveRecorder,
    // else the one in use (txtRecorderName).
    QString browsedRecorder() const;

    MainModel& m_model;
    Link& m_link;
    const ProgramEnvironment& m_env;
    RecordCommands& m_records;
    const LastPass& m_lastPass;
    const ChannelSetup& m_channels;
    const RecorderState& m_recorder;
    QStringList m_archivedNames; // the names of cboArchiveRecorder's entries, in their order
    CredentialStore* m_store = nullptr;
    BrowseHandler m_browse;
    std::function<void()> m_auditViewer;
    std::function<void(const QString&)> m_profileEditor;
    RegisteredName m_registeredName;
    ProfilesHandler m_profilesStored;
    ArchiveSettings m_settings;
    RecorderNames m_names;
    QString m_actor;
    std::unique_ptr<Archive> m_archive;
    QObject m_receiver; // context of the model connections, so they end with these commands
};

} // namespace kt
