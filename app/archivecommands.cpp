/*
 * Ties the window model's controls to the record archive, the recorder name files and the recorder
 * link. wire() loads the settings and names, then attaches the handlers. From there data flows
 * from the last decoded pass into the archive, or from the archive to the browse handler. Methods
 * that need the archive obtain it through archive(), and a scope guard drops it at the end;
 * record(), recordClockSetting() and readRange() leave it open if it was open before them. The
 * guarded clears run the other way round: they read the counters and record times from the
 * recorder, compare them with the archive, ask, and then hand over to RecordCommands.
 */
#include "app/archivecommands.h"

#include "app/lastpass.h"
#include "app/replytally.h"

#include "app/recordcommands.h"
#include "link/link.h"
#include "link/recordercodec.h"
#include "link/registermap.h"
#include "login/credentialstore.h"
#include "model/measurementtypes.h"
#include "model/numbertext.h"
#include "model/programenvironment.h"
#include "model/textfiles.h"
#include "records/decodedtable.h"
#include "records/decoding.h"
#include "session/recorderstate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <QCoreApplication>

namespace kt {

namespace {

// ArchiveCommands is no QObject, so this gives it and the free functions here a tr(), with one
// translation context for all their texts.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::ArchiveCommands)
};
Q_LOGGING_CATEGORY(lcArchiveCommands, "kt.app.archive")

QString caption() {
    return Texts::tr("系统提示");
}
const QString kArchiveFile = QStringLiteral("archive.sqlite");
const QString kSettingsFile = QStringLiteral("archive.set");
const QString kNamesFile = QStringLiteral("recorders.set");
// Used for parsing as well as for showing, so a minute the window displays can be typed back into
// a range field.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

// A recorder time is the clock's own reading counted as seconds. Formatting it as UTC returns that
// reading unchanged, whatever zone the PC is in.
QString shownTime(std::int64_t t) {
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(kTimeFormat);
}

// "2026-10-25 02:00 UTC+01:00"
QString shownMoment(const ArchivedMoment& m) {
    // The offset is the clock's reading minus the true instant: a clock showing 02:00 at 01:00 UTC
    // gives 3600 seconds, shown as UTC+01:00.
    return QStringLiteral("%1 %2").arg(shownTime(m.time), clockZoneText(m.time - m.instant));
}
} // namespace

QString clockZoneText(std::int64_t offsetSeconds) {
    return Texts::tr("UTC%1").arg(utcOffsetText(offsetSeconds));
}

// Tries the text with a time first and then as a bare date. Empty text fits neither and gives
// nullopt, which readRange() has to tell apart from a mistyped time.
std::optional<std::int64_t> typedRecorderTime(const QString& text, bool endOfDay) {
    const QString trimmed = text.trimmed();
    QDateTime t = QDateTime::fromString(trimmed, kTimeFormat);
    if (!t.isValid()) {
        const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            return std::nullopt;
        t = QDateTime(date, endOfDay ? QTime(23, 59, 59) : QTime(0, 0));
    } else if (endOfDay) {
        // A typed minute stands for all its seconds: 08:30 as an end becomes 08:30:59, so a record
        // made at 08:30:40 still falls inside.
        t = t.addSecs(59);
    }
    // The date and time are relabelled as UTC rather than converted, which keeps the PC's offset
    // out of the result and matches shownTime(). The date 1970-01-02 gives 86400 as a start and
    // 172799 as an end.
    return QDateTime(t.date(), t.time(), Qt::UTC).toSecsSinceEpoch();
}

// Keeps references to everything passed in, so those objects must outlive this one. No file is
// read and no control attached until wire(); until setActor() is called, entries are made in the
// system user's name.
ArchiveCommands::ArchiveCommands(MainModel& model, Link& link, const ProgramEnvironment& env,
                                 RecordCommands& records, const LastPass& lastPass,
                                 const ChannelSetup& channels, const RecorderState& recorder)
    : m_model(model)
    , m_link(link)
    , m_env(env)
    , m_records(records)
    , m_lastPass(lastPass)
    , m_channels(channels)
    , m_recorder(recorder)
    , m_actor(systemUserName()) {}

ArchiveCommands::~ArchiveCommands() = default;

// The order matters: settings and names are loaded before the controls are filled from them, and
// the handlers are attached last.
void ArchiveCommands::wire() {
    QString error;
    const QString settingsPath = m_env.filePath(kSettingsFile);
    if (QFile::exists(settingsPath)) {
        const QByteArray content = readWholeFile(settingsPath, &error);
        // Parsing is tried only after a successful read, so error holds the reason of whichever
        // step failed. In both cases m_settings keeps its defaults and the program goes on.
        const auto settings = error.isEmpty() ? parseArchiveSet(content, &error) : std::nullopt;
        if (settings) {
            m_settings = *settings;
        } else {
            qCWarning(lcArchiveCommands) << "archive settings not usable:" << settingsPath << error;
            m_model.note(Texts::tr("档案设置文件 %1 无效（%2），使用程序目录下的 %3")
                             .arg(QDir::toNativeSeparators(settingsPath), error, kArchiveFile));
        }
    }
    const QString namesPath = m_env.filePath(kNamesFile);
    if (QFile::exists(namesPath)) {
        error.clear();
        const QByteArray content = readWholeFile(namesPath, &error);
        int skipped = 0;
        // Lines that cannot be parsed are counted and left out; the names from the remaining lines
        // are still used.
        m_names = parseRecorderNames(content, &skipped);
        if (!error.isEmpty() || skipped > 0) {
            qCWarning(lcArchiveCommands)
                << "recorder names:" << namesPath << error << "lines skipped" << skipped;
            m_model.note(Texts::tr("记录仪名称文件 %1 有%n行无法读取", nullptr, int(skipped))
                             .arg(QDir::toNativeSeparators(namesPath)));
        }
    }
    m_model.setText("chkArchiveAfterPass",
                    m_settings.importAfterPass ? QStringLiteral("1") : QStringLiteral("0"));
    // A password is looked up for the PostgreSQL backend alone, see archive(), so the field is
    // hidden for the other one.
    m_model.setVisible("txtArchivePassword", m_settings.backend == ArchiveSettings::Backend::PostgreSql);
    // Needs m_names, the fallback when the register has no name. The register's name can appear
    // here only if setRegisteredName() was called before wire(); otherwise it first shows at the
    // next change of port or station.
    followRecorder();

    m_model.setCommand("cmdArchiveImport", [this] { storeLastPass(); });
    m_model.setCommand("cmdArchiveBrowse", [this] { browseArchive(); });
    // The list is read when it opens, so that it shows what other PCs stored meanwhile.
    m_model.setCommand("cboArchiveRecorder_DropDown", [this] { refreshArchivedRecorders(); });
    m_model.setCommand("cmdRecorderName", [this] { keepRecorderName(); });
    m_model.setCommand("chkArchiveAfterPass", [this] { toggleStoreAfterPass(); });
    m_model.setCommand("cmdArchivePassword", [this] { enterArchivePassword(); });
    m_model.setCommand("cmdWriteREC", [this] { cmdWriteREC_Click(); });
    m_model.setCommand("cmdClearRecCount", [this] { cmdClearRecCount_Click(); });
    // The viewer is tested when the command runs, not here, so it may be set after wire().
    m_model.setCommand("cmdAuditTrail", [this] {
        if (m_auditViewer)
            m_auditViewer();
    });
    m_model.setCommand("cmdChannelSettings", [this] { openProfileEditor(browsedRecorder()); });

    // The name follows the port and the station the next request goes to.
    QObject::connect(&m_model, &MainModel::selectionChanged, &m_receiver, [this](const QString& name, int) {
        if (name == u"Combo1")
            followRecorder();
    });
    QObject::connect(&m_model, &MainModel::textChanged, &m_receiver,
                     [this](const QString& name, const QString&) {
                         if (name == u"txtStationID")
                             followRecorder();
                     });
}

void ArchiveCommands::passDecoded(const DownloadCheck* check) {
    if (!m_settings.importAfterPass)
        return;
    // An empty pass skips the question, since importLastPass() returns without storing anything
    // then. A null check means no findings are known, and the records are stored without asking.
    if (check && !check->findings.isEmpty() && m_lastPass.table().rowCount() > 0) {
        const Question question{
            caption(), Texts::tr("下载检查发现问题：%1\n仍要把这些记录存入档案吗？").arg(check->summary),
            Message::Icon::Warning, Texts::tr("选“否”则不存入，可检查后再用“存入档案”")};
        // Any answer but Yes counts as a refusal. The pass itself is left alone, so
        // storeLastPass() can still store it later.
        if (m_model.ask(question) != Answer::Yes) {
            const QString state = Texts::tr("未存入档案：下载检查发现问题");
            m_model.setText("lblArchiveState", state);
            m_model.note(state);
            return;
        }
    }
    importLastPass(true);
}

void ArchiveCommands::tell(const QString& text, Message::Icon icon, const QString& informative) {
    m_model.showMessage(Message{caption(), text, icon, informative});
}

// Opens the archive on first use and returns the same object until closeArchive(). The caller must
// see to the closing, usually with a scope guard, and must not keep the reference past it.
Archive& ArchiveCommands::archive() {
    if (m_archive)
        return *m_archive;
    QString password;
    if (m_settings.backend == ArchiveSettings::Backend::PostgreSql && m_store) {
        // Any result other than Found leaves the password empty and the archive is still set up
        // with it; a connection that needs one then fails with the archive's own error.
        const CredentialStore::ReadResult read =
            readPasswordAndWait(*m_store, archivePasswordKey(m_settings), std::chrono::seconds(30));
        if (read.status == CredentialStore::ReadStatus::Found)
            password = read.password;
        else if (read.status == CredentialStore::ReadStatus::Failed)
            qCWarning(lcArchiveCommands) << "keyring not readable:" << read.error;
    }
    m_archive = std::make_unique<Archive>(
        ArchiveLocation::fromSettings(m_settings, m_env.filePath(kArchiveFile), password));
    m_archive->setActor(m_actor);
    return *m_archive;
}

// Can be called in the middle of another command. It closes the archive only if it opened it,
// because the caller may still hold a reference to it.
bool ArchiveCommands::record(const AuditEvent& event, const QString& user) {
    const bool hadArchive = m_archive != nullptr;
    const auto closeAfter = qScopeGuard([this, hadArchive] {
        if (!hadArchive)
            closeArchive();
    });
    Archive& trail = archive();
    trail.setActor(user.isEmpty() ? m_actor : user);
    const ArchiveAuditAppend appended = trail.appendAudit(event);
    // The other user applies to this one entry. The actor is put back before the result is looked
    // at, so a failed append does not leave later entries under the wrong name.
    trail.setActor(m_actor);
    if (!appended.ok) {
        qCWarning(lcArchiveCommands).noquote() << "audit entry not stored:" << event.kind << appended.error;
        m_model.note(Texts::tr("“%1”未能记入审计记录：%2").arg(auditKindText(event.kind), appended.error));
    }
    return appended.ok;
}

// Follows the same rule as record(): an archive that was open on entry stays open for the caller.
bool ArchiveCommands::recordClockSetting(const QString& recorder, const ClockSetting& setting) {
    const bool hadArchive = m_archive != nullptr;
    const auto closeAfter = qScopeGuard([this, hadArchive] {
        if (!hadArchive)
            closeArchive();
    });
    const ArchiveWrite written = archive().addClockSetting(recorder, setting);
    if (!written.ok) {
        qCWarning(lcArchiveCommands).noquote() << "clock setting not stored:" << recorder << written.error;
        m_model.note(Texts::tr("时钟设置（UTC%1）未能记入记录仪登记：%2")
                         .arg(utcOffsetText(setting.offsetSeconds), written.error));
    }
    return written.ok;
}

// error must not be null and is written only on failure, so the caller should pass it in empty.
// Closes the archive unconditionally and therefore must not run while a caller holds an Archive
// reference.
std::vector<AuditEntry> ArchiveCommands::auditEntries(const AuditFilter& filter, QString* error) {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    ArchiveAuditEntries list = archive().auditEntries(filter);
    if (!list.ok)
        *error = list.error;
    return std::move(list.entries);
}

ArchiveAuditCheck ArchiveCommands::verifyAudit() {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    return archive().verifyAudit();
}

ArchiveProfiles ArchiveCommands::profiles(const QString& recorder) {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    return archive().profiles(recorder);
}

// channel counts from 0, while the operator sees it from 1: channel 0 is reported as channel 1.
// The change is stamped with the PC's current time in UTC.
ProfileStore ArchiveCommands::storeProfile(const QString& recorder, int channel, const ProfileChange& change,
                                           const QString& reason) {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    ProfileStore stored =
        storeProfileChange(archive(), recorder, channel, change, QDateTime::currentDateTimeUtc(), reason);
    if (!stored.ok) {
        qCWarning(lcArchiveCommands).noquote() << "profile not stored:" << recorder << stored.error;
        // The archive is still open here, since the guard runs after the return value is made;
        // that is why its name can be added to the reason.
        stored.error = Texts::tr("%1（档案：%2）").arg(stored.error, archive().name());
        return stored;
    }
    m_model.note(Texts::tr("“%1”通道 %2 的通道设置已存入档案").arg(recorder, QString::number(channel + 1)));
    // The handler is called only after a successful store, so listeners do not take over limits
    // the archive refused.
    if (m_profilesStored)
        m_profilesStored(recorder, stored.after.timelines());
    return stored;
}

// For PostgreSQL this answers true without trying the server, so a later read can still fail. For
// SQLite the path is derived by the same call as in archive(), with no password because only the
// path is wanted.
bool ArchiveCommands::archiveExists() const {
    if (m_settings.backend == ArchiveSettings::Backend::PostgreSql)
        return true;
    return QFile::exists(
        ArchiveLocation::fromSettings(m_settings, m_env.filePath(kArchiveFile), {}).sqlitePath);
}

QVector<ProfileTimeline> ArchiveCommands::passProfiles(const QString& recorder) {
    // This test has to come before the first archive() call, which would otherwise open an archive
    // where none exists yet.
    if (recorder.isEmpty() || !archiveExists())
        return {};
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    const ArchiveProfiles read = archive().profiles(recorder);
    if (!read.ok) {
        qCWarning(lcArchiveCommands).noquote() << "profiles not readable:" << recorder << read.error;
        m_model.note(Texts::tr("通道设置无法读取，记录不按限值判断：%1").arg(read.error));
        // An empty result means that nothing is judged, not that the pass fails: decoding goes on
        // without limits.
        return {};
    }
    return read.timelines();
}

void ArchiveCommands::openProfileEditor(const QString& recorder) {
    if (m_profileEditor)
        m_profileEditor(recorder.isEmpty() ? m_model.text("txtRecorderName") : recorder);
}

// Closing twice does no harm, so commands that call one another can each have their own guard. Any
// Archive reference taken before is invalid afterwards, and the next archive() call opens a new
// object.
void ArchiveCommands::closeArchive() {
    m_archive.reset();
}

QString ArchiveCommands::archiveName() {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    return archive().name();
}

void ArchiveCommands::refreshArchivedRecorders() {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    // Read before the list is replaced, because the selected index means nothing in the new list.
    // With nothing selected this is the name in txtRecorderName, which then becomes the selection
    // if the archive holds it.
    const QString chosen = browsedRecorder();
    const ArchiveRecorders names = archive().recorders();
    if (!names.ok) {
        m_model.note(Texts::tr("档案中的记录仪无法列出：%1").arg(names.error));
        return;
    }
    QStringList entries;
    QStringList kept;
    for (const QString& name : names.names) {
        const ArchiveSpan span = archive().span(name);
        if (!span.ok) {
            m_model.note(Texts::tr("档案中的记录仪无法列出：%1").arg(span.error));
            // The entries are collected in local lists, so leaving here keeps the old list and
            // m_archivedNames together and in step.
            return;
        }
        // A recorder without both a first and a last time cannot be shown as a span and is left
        // out of the list.
        if (!span.earliest || !span.latest)
            continue;
        kept << name;
        entries
            << Texts::tr("%1（%2 至 %3）").arg(name, shownMoment(*span.earliest), shownMoment(*span.latest));
    }
    // Must have the same length and order as the entries set next: browsedRecorder() turns a
    // selected index back into a name through this list.
    m_archivedNames = kept;
    m_model.setItems("cboArchiveRecorder", entries);
    const qsizetype index = kept.indexOf(chosen);
    if (index >= 0)
        m_model.setSelectedIndex("cboArchiveRecorder", int(index));
    else
        m_model.setText("cboArchiveRecorder", {});
}

void ArchiveCommands::chooseArchivedRecorder(const QString& name) {
    // Looked up in m_archivedNames rather than in the control, whose entries carry the times as
    // well as the name.
    const qsizetype index = m_archivedNames.indexOf(name);
    if (index >= 0)
        m_model.setSelectedIndex("cboArchiveRecorder", int(index));
}

QString ArchiveCommands::browsedRecorder() const {
    const int index = m_model.selectedIndex("cboArchiveRecorder");
    // An index outside the known names is treated like no selection, and the recorder in use is
    // taken instead.
    if (index >= 0 && index < m_archivedNames.size())
        return m_archivedNames.at(index);
    return m_model.text("txtRecorderName");
}

QString ArchiveCommands::recorderNameFor(const RecorderKey& key) const {
    return m_names.value(key, defaultRecorderName(key));
}

ArchiveRegister ArchiveCommands::registeredRecorders() {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    return archive().registeredRecorders();
}

// Stops at the first failure with the reason in error. Entries registered earlier in the loop are
// not taken back here.
bool ArchiveCommands::registerRecorders(const QList<RegisteredRecorder>& recorders, QString* error) {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    for (const RegisteredRecorder& recorder : recorders) {
        if (!archive().registerRecorder(recorder, error))
            return false;
    }
    return true;
}

ArchiveWrite ArchiveCommands::keepReport(const ReportRow& report) {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    Archive& kept = archive();
    // archive() names the actor only when it opens the archive; setting it again covers an archive
    // opened before the account changed.
    kept.setActor(m_actor);
    return kept.addReport(report);
}

// act must not call methods of this class that close the archive, such as profiles() or
// archiveName(), because its reference would then dangle. record() and recordClockSetting() leave
// it open and can be used inside.
void ArchiveCommands::withArchive(const std::function<void(Archive&)>& act) {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    Archive& opened = archive();
    opened.setActor(m_actor);
    act(opened);
}

QStringList ArchiveCommands::archivedRecorders() {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    const ArchiveRecorders names = archive().recorders();
    if (!names.ok) {
        // A failure looks like an empty archive to the caller; no message is shown and nothing is
        // logged.
        return {};
    }
    return names.names;
}

// Combo1 counts from 0 and ports from 1, so index 2 means COM3. Without a selection the link's own
// port is used. A station outside 1 to 250, or text that is no number, gives nullopt.
std::optional<RecorderKey> ArchiveCommands::currentKey() const {
    const auto station = wholePart(m_model.text("txtStationID"));
    const int port = m_model.selectedIndex("Combo1") >= 0 ? m_model.selectedIndex("Combo1") + 1
                                                          : m_link.port().portNumber();
    if (!station || *station < 1 || *station > 250 || port < 1)
        return std::nullopt;
    return RecorderKey{port, int(*station)};
}

// Takes the register's name first, then the one from recorders.set, then the default. A station
// that is not valid, for instance half typed, leaves the shown name as it was.
void ArchiveCommands::followRecorder() {
    const auto key = currentKey();
    if (!key)
        return;
    QString error;
    const std::optional<QString> registered = registeredNameFor(*key, &error);
    if (!error.isEmpty())
        qCWarning(lcArchiveCommands) << "register not readable, using recorders.set:" << error;
    const QString name = registered.value_or(recorderNameFor(*key));
    m_model.setText("txtRecorderName", name);
    // Fills only an empty selection, so a change of port or station does not take away the
    // recorder the operator is browsing.
    if (m_model.selectedIndex("cboArchiveRecorder") < 0)
        chooseArchivedRecorder(name);
}

// True means that txtRecorderName holds a usable name that is in effect for this port and station;
// importLastPass() stores nothing otherwise. tellSuccess is set for the explicit save, which
// writes the file and confirms even when the name is unchanged.
bool ArchiveCommands::rememberRecorderName(bool tellSuccess) {
    const auto key = currentKey();
    const QString name = cleanRecorderName(m_model.text("txtRecorderName"));
    if (!key || name.isEmpty()) {
        tell(Texts::tr("记录仪名称不能为空，站号须为1到250"), Message::Icon::Warning);
        return false;
    }
    // The cleaned name goes back into the field because importLastPass() reads it from there
    // afterwards.
    m_model.setText("txtRecorderName", name);
    QString registerError;
    const std::optional<QString> registered = registeredNameFor(*key, &registerError);
    // An unreadable register leaves the name as typed: the store that follows names the archive's fault.
    if (!registerError.isEmpty()) {
        qCWarning(lcArchiveCommands) << "register not readable:" << registerError;
        m_model.note(Texts::tr("登记的记录仪无法读取：%1").arg(registerError));
    }
    // The register is dealt with before the file. If the rename is refused or fails, the field
    // returns to the registered name and recorders.set is not touched.
    if (registered && *registered != name && !renameRegistered(*registered, name)) {
        m_model.setText("txtRecorderName", *registered);
        return false;
    }
    // Nothing to write when the name is already in effect. This includes the default name, which
    // therefore need not be in the file.
    if (m_names.value(*key, defaultRecorderName(*key)) == name && !tellSuccess)
        return true;
    // The change is made in a copy that replaces m_names after the file is written, so a failed
    // write leaves memory and file agreeing.
    RecorderNames names = m_names;
    names.insert(*key, name);
    const QString path = m_env.filePath(kNamesFile);
    QString error;
    if (!writeFileAtomically(path, recorderNamesText(names), &error)) {
        qCWarning(lcArchiveCommands) << "cannot write" << path << error;
        tell(Texts::tr("记录仪名称未能保存"), Message::Icon::Warning,
             QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    m_names = names;
    if (tellSuccess)
        m_model.note(
            Texts::tr("记录仪名称已保存：COM%1 %2号站 为“%3”").arg(key->port).arg(key->station).arg(name));
    return true;
}

std::optional<QString> ArchiveCommands::registeredNameFor(const RecorderKey& key, QString* error) const {
    if (!m_registeredName)
        return std::nullopt;
    return m_registeredName(key, error);
}

// Everything that can rule out the rename is checked before the operator is asked. Returning false
// leaves it to rememberRecorderName() to restore the field.
bool ArchiveCommands::renameRegistered(const QString& from, const QString& to) {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    const ArchiveRecorders held = archive().recorders();
    const ArchiveRegister registered = archive().registeredRecorders();
    if (!held.ok || !registered.ok) {
        tell(Texts::tr("记录仪“%1”未能改名").arg(from), Message::Icon::Warning,
             held.ok ? registered.error : held.error);
        return false;
    }
    // Register names are unique: one there already is another recorder, which a rename must not absorb.
    if (std::any_of(registered.recorders.cbegin(), registered.recorders.cend(),
                    [&](const RegisteredRecorder& r) { return r.name == to; })) {
        tell(Texts::tr("“%1”已登记为另一台记录仪的名称，请换一个名称").arg(to), Message::Icon::Warning);
        return false;
    }
    Question question{
        Texts::tr("记录仪改名"),
        Texts::tr("把登记的记录仪“%1”改名为“%2”吗？\n它在档案中的记录、通道设置和时钟设置都将随新名称。")
            .arg(from, to)};
    // Here the new name is not in the register, yet the archive already has records under it, so
    // the rename would join two sets of records; the question says so.
    if (held.names.contains(to))
        question.informative =
            Texts::tr("档案中已有“%1”的记录：两个名称的记录将合并，同一时刻的记录只保留一条。").arg(to);
    if (m_model.ask(question) != Answer::Yes) {
        m_model.note(Texts::tr("记录仪未改名，仍为“%1”").arg(from));
        return false;
    }
    // Taken anew after the question instead of being held across it: a reference would dangle if
    // anything that ran meanwhile called closeArchive().
    Archive& opened = archive();
    opened.setActor(m_actor);
    // The audit trail keeps its reasons in Chinese, whatever the window speaks.
    const ArchiveRename renamed = opened.renameRecorder(from, to, true, QStringLiteral("在窗口中改名"));
    if (!renamed.ok) {
        tell(Texts::tr("记录仪“%1”未能改名").arg(from), Message::Icon::Warning, renamed.error);
        return false;
    }
    m_model.note(
        Texts::tr("记录仪“%1”已改名为“%2”：%3条记录随新名称").arg(from, to, QString::number(renamed.moved)));
    return true;
}

// Writes m_settings as it stands and does not roll it back on failure; the caller has to, as
// toggleStoreAfterPass() does.
bool ArchiveCommands::saveSettings() {
    const QString path = m_env.filePath(kSettingsFile);
    QString error;
    if (writeFileAtomically(path, archiveSetText(m_settings), &error))
        return true;
    qCWarning(lcArchiveCommands) << "cannot write" << path << error;
    tell(Texts::tr("档案设置未能保存"), Message::Icon::Warning,
         QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error));
    return false;
}

void ArchiveCommands::keepRecorderName() {
    rememberRecorderName(true);
}

void ArchiveCommands::toggleStoreAfterPass() {
    const bool wanted = m_model.text("chkArchiveAfterPass") == u"1";
    if (wanted == m_settings.importAfterPass)
        return;
    m_settings.importAfterPass = wanted;
    if (!saveSettings()) {
        // The setting is put back before the check box, so if setText() leads to this command
        // again, it finds both equal and returns at once.
        m_settings.importAfterPass = !wanted;
        m_model.setText("chkArchiveAfterPass",
                        m_settings.importAfterPass ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void ArchiveCommands::enterArchivePassword() {
    const QString password = m_model.text("txtArchivePassword");
    // Cleared before anything else can fail, so the password does not stay in the window model;
    // after a failure it has to be typed again.
    m_model.setText("txtArchivePassword", {});
    if (!m_store) {
        tell(Texts::tr("没有可用的密钥环，数据库密码未保存"), Message::Icon::Warning);
        return;
    }
    QString error;
    // Stored under the key that archive() derives from the same settings. The next time the
    // archive is opened, it is read from there.
    if (!m_store->writePassword(archivePasswordKey(m_settings), password, &error)) {
        tell(Texts::tr("数据库密码未能存入密钥环"), Message::Icon::Warning, error);
        return;
    }
    m_model.note(Texts::tr("数据库密码已存入密钥环"));
}

void ArchiveCommands::storeLastPass() {
    importLastPass(false);
}

// afterPass silences the messages about an empty pass and about success, which would otherwise
// interrupt after each download. Failures are told either way.
void ArchiveCommands::importLastPass(bool afterPass) {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    const RecordTable& table = m_lastPass.table();
    if (table.rowCount() == 0) {
        if (!afterPass)
            tell(Texts::tr("没有可存入档案的记录，请先读取记录并处理数据"), Message::Icon::Information);
        return;
    }
    if (!rememberRecorderName(false))
        return;
    // Must be read after rememberRecorderName(), which may have cleaned the text in the field.
    const QString recorder = m_model.text("txtRecorderName");
    const ArchiveImport result = archive().import(recorder, table);
    if (!result.ok) {
        m_model.setText("lblArchiveState", Texts::tr("存入档案失败"));
        tell(Texts::tr("记录未能存入档案，档案保持原样"), Message::Icon::Warning, result.error);
        return;
    }
    // One arg() over every inserted text, so that a "%2" in the recorder's name stays as it is.
    const QString summary = Texts::tr("“%1”存入档案：新增%2条，已有%3条，时间无效%4条")
                                .arg(recorder, QString::number(result.added), QString::number(result.present),
                                     QString::number(result.unreadable));
    m_model.setText("lblArchiveState", summary);
    m_model.note(summary);
    // Without new records the listed time spans have not changed. The refresh closes the archive,
    // so the archive().name() call below opens it again; no reference may be carried across.
    if (result.added > 0) {
        refreshArchivedRecorders();
        chooseArchivedRecorder(recorder);
    }
    if (!afterPass)
        tell(summary, Message::Icon::Information, Texts::tr("档案：") + archive().name());
}

void ArchiveCommands::browseArchive() {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    const QString recorder = browsedRecorder();
    std::optional<BrowsedRange> read =
        readRange(recorder, m_model.text("txtArchiveFrom"), m_model.text("txtArchiveTo"));
    if (!read)
        return;
    // The count is filled in by tr() through %n, which leaves %1 for the source text.
    QString state = Texts::tr("%1：%n条", nullptr, read->range.table.rowCount()).arg(read->source);
    if (read->range.mixedTypes)
        state += Texts::tr("（其间测点类型有变化，按第一条记录的类型显示）");
    m_model.setText("lblArchiveState", state);
    // The recorder's profiles judge the range; without them it is still shown, unjudged, and the operator
    // told.
    const ArchiveProfiles profiles = archive().profiles(recorder);
    if (!profiles.ok)
        tell(Texts::tr("通道设置无法读取，记录不按限值判断"), Message::Icon::Warning, profiles.error);
    // The table is passed by reference and belongs to this call, so the handler must copy whatever
    // it keeps.
    if (m_browse)
        m_browse(read->range.table, read->source,
                 profiles.ok ? profiles.timelines() : QVector<ProfileTimeline>{}, recorder, archive().name());
    else
        m_model.note(state);
}

// Tells the operator the reason itself whenever it returns nothing, so callers just return. An
// archive that was open on entry stays open.
std::optional<ArchiveCommands::BrowsedRange>
ArchiveCommands::readRange(const QString& recorder, const QString& fromField, const QString& toField) {
    const bool hadArchive = m_archive != nullptr;
    const auto closeAfter = qScopeGuard([this, hadArchive] {
        if (!hadArchive)
            closeArchive();
    });
    const QString fromText = fromField.trimmed();
    const QString toText = toField.trimmed();
    std::int64_t fromTime = 0;
    std::int64_t toTime = 0;
    const bool hasFrom = !fromText.isEmpty();
    const bool hasTo = !toText.isEmpty();
    const auto from = typedRecorderTime(fromText, false);
    const auto to = typedRecorderTime(toText, true);
    // Empty text also parses to nullopt, so an end counts as wrong only when something was typed
    // in it.
    if ((hasFrom && !from) || (hasTo && !to)) {
        tell(Texts::tr("时间格式应为 2024-05-17 08:30 或 2024-05-17"), Message::Icon::Warning);
        return std::nullopt;
    }
    // An open end reaches the recorder's first or last archived record.
    if (!hasFrom || !hasTo) {
        const ArchiveSpan span = archive().span(recorder);
        if (!span.ok) {
            tell(Texts::tr("档案无法读取"), Message::Icon::Warning, span.error);
            return std::nullopt;
        }
        if (!span.first || !span.last) {
            tell(Texts::tr("档案中没有“%1”的记录").arg(recorder), Message::Icon::Information,
                 Texts::tr("档案：") + archive().name());
            return std::nullopt;
        }
        // Both ends are set from the span, and a typed one replaces its own below. With
        // "2024-05-17" and an empty end, the range runs from 00:00:00 that day to the last
        // archived record.
        fromTime = *span.first;
        toTime = *span.last;
    }
    if (from)
        fromTime = *from;
    if (to)
        toTime = *to;
    BrowsedRange read{archive().range(recorder, fromTime, toTime), {}};
    if (!read.range.ok) {
        tell(Texts::tr("档案无法读取"), Message::Icon::Warning, read.range.error);
        return std::nullopt;
    }
    read.source = Texts::tr("档案“%1” %2 至 %3").arg(recorder, shownTime(fromTime), shownTime(toTime));
    return read;
}

void ArchiveCommands::cmdWriteREC_Click() {
    guardClear(Texts::tr("清指针"), &RecordCommands::cmdWriteREC_Click);
}

void ArchiveCommands::cmdClearRecCount_Click() {
    guardClear(Texts::tr("清条数"), &RecordCommands::cmdClearRecCount_Click);
}

// command is the name shown to the operator and also picks the audit kind at the end by comparison
// with the translated text, so callers must pass exactly that text.
void ArchiveCommands::guardClear(const QString& command, void (RecordCommands::*clear)()) {
    const auto closeAfter = qScopeGuard([this] { closeArchive(); });
    // With the port closed or busy the command sends nothing (the busy refusal has its own note).
    if (!m_link.port().isOpen() || m_link.busy()) {
        (m_records.*clear)();
        return;
    }
    const ClearCheck check = checkBeforeClear(command);
    if (!check.proceed)
        return;
    Question question{
        caption(),
        {},
        Message::Icon::Warning,
        Texts::tr("档案：%1\n记录仪：%2").arg(archive().name(), m_model.text("txtRecorderName"))};
    // This case has to be tested first: missing is still 0 when the comparison failed, and the
    // last branch would claim that all records are archived. When unknown is empty, onRecorder has
    // a value and can be dereferenced below.
    if (!check.unknown.isEmpty()) {
        question.text =
            Texts::tr(
                "无法确认记录仪中的记录是否都已存入档案：%1。\n“%2”后这些记录将无法再读取，确定要%2吗？")
                .arg(check.unknown, command);
    } else if (check.missing > 0) {
        question.text =
            Texts::tr("记录仪中有%n条记录，其中%1条尚未存入档案。\n“%2”后这些记录将无法再读取，确定要%2吗？",
                      nullptr, int(*check.onRecorder))
                .arg(check.missing)
                .arg(command);
    } else {
        question.text =
            Texts::tr("档案已保存记录仪中的全部%n条记录。\n确定要%1吗？", nullptr, int(*check.onRecorder))
                .arg(command);
    }
    if (m_model.ask(question) != Answer::Yes) {
        m_model.note(Texts::tr("“%1”已取消，未发送").arg(command));
        return;
    }
    // Read before the command runs, because the clear may change the counters shown in these
    // fields.
    const QString before =
        QStringLiteral("记录条数%1，指针%2").arg(m_model.text("txtRecord"), m_model.text("txtRecPoint"));
    // Has to exist before the clear starts, so that it sees the frames sent. If none went out,
    // nothing happened on the recorder and no audit entry is made.
    const ReplyTally tally(m_link);
    (m_records.*clear)();
    if (tally.sent() == 0)
        return;
    QString after = check.unknown.isEmpty()
                        ? QStringLiteral("其中%1条未存入档案").arg(check.missing)
                        : QStringLiteral("未能确认是否都已存入档案（%1）").arg(check.unknown);
    after += u'；' + tally.outcomeText();
    record({command == Texts::tr("清条数") ? audit::kClearCount : audit::kClearPointer,
            m_model.text("txtRecorderName"),
            before,
            after,
            {}});
}

// Compares numbers, not single records: it takes the times of the recorder's first and last
// readable records and asks how many the archive holds between them. Each step that fails leaves
// its reason in unknown, and the clear can still be confirmed.
ArchiveCommands::ClearCheck ArchiveCommands::checkBeforeClear(const QString& command) {
    ClearCheck check;
    m_records.cmdPoint_Click(); // the counters first, as "读记录信息" shows them
    const auto count = m_recorder.wholeRecords();
    if (!count) {
        check.unknown = Texts::tr("记录仪没有回答记录条数");
        return check;
    }
    check.onRecorder = *count;
    if (*count <= 0)
        return check;
    // The records lie one after the other from address 0; the first and the last readable one bound
    // their times. Records beyond the highest address a request can carry count as not archived.
    const std::int64_t readable =
        std::min<std::int64_t>(*count, kHighestByteAddress / recordBytes(m_channels.channelCount) + 1);
    std::optional<std::int64_t> first;
    std::optional<std::int64_t> last;
    {
        // The link is claimed for the two reads only and released with the block, before the
        // archive is queried and the operator asked. If it cannot be claimed, the clear is dropped
        // without a question.
        const auto scope = m_link.beginCommand(command);
        if (!scope) {
            check.proceed = false;
            return check;
        }
        first = readRecordTime(1);
        last = readable == 1 ? first : readRecordTime(readable);
    }
    // Equal times are accepted, as with a single record. A last time before the first cannot bound
    // a range, so the comparison is given up.
    if (!first || !last || *last < *first) {
        check.unknown = Texts::tr("记录仪的第一条或最后一条记录读不出有效时间");
        return check;
    }
    const ArchiveCount archived = archive().count(m_model.text("txtRecorderName"), *first, *last);
    if (!archived.ok) {
        check.unknown = archived.error;
        return check;
    }
    // With 3000 records, 2048 of them readable and 2000 found in the archive, 48 + 952 = 1000 are
    // missing. The archive may hold more in that span than the recorder does, so the difference is
    // kept from going below 0.
    check.missing = std::max<std::int64_t>(0, readable - archived.count) + (*count - readable);
    return check;
}

// record counts from 1, so record 3 at 32 bytes each starts at address 64. The caller keeps it
// within readable, which keeps the address within what a request can carry.
std::optional<std::int64_t> ArchiveCommands::readRecordTime(std::int64_t record) {
    const int bytesPerRecord = recordBytes(m_channels.channelCount);
    const QString text =
        m_records.ReadRecordPage(std::int32_t((record - 1) * bytesPerRecord), bytesPerRecord / 2);
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    // An empty or short reply ends here. The size test also protects the two at() calls and the
    // slice below, which needs 2 leading bytes and 6 bytes of time.
    if (bytes.size() < 8 || std::uint8_t(bytes.at(0)) != 0x5B || std::uint8_t(bytes.at(1)) != 0x5D)
        return std::nullopt;
    return recordTimeOf(QByteArrayView(bytes).sliced(2, 6));
}

} // namespace kt
