/*
 * Prepares the login files when the login window opens and decides login attempts against an
 * account table held in memory. The open method has to run first: it readies the files, reads the
 * remembered login and loads the account slots and failure rows that later attempts work on. A
 * typed login goes through attempt, which leaves the decision to checkLogin and passes the outcome
 * to the audit hook. A match may be remembered and may turn clear entries into hashes, while a
 * mismatch adds to the name's failure row. The first account is written to login.set, read back
 * into the table and then logged in by the same path.
 */
#include "app/logincontroller.h"

#include "login/loginfiles.h"
#include "login/loginlog.h"
#include "login/passwordhash.h"
#include "model/textfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <QCoreApplication>

namespace kt {

namespace {

// Gives the free functions here a tr() in the context kt::LoginController. The QT_TRANSLATE_NOOP
// literals below are marked with the same context; under another name here, Texts::tr(kWrongLogin)
// would no longer find its translation.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::LoginController)
};

QString emptyName() {
    return Texts::tr("用户名不能为空!");
}

// The refusals' texts: shown in the window's language, kept in the audit trail as the other entries are, in
// Chinese whatever the window speaks.
const char* const kWrongLogin = QT_TRANSLATE_NOOP("kt::LoginController", "用户名或密码错误!");
const char* const kLoginFailed =
    QT_TRANSLATE_NOOP("kt::LoginController", " 登录失败，请检查您是否有此权限或与系统管理员联系！");
// checkLogin fills %1 with whole seconds twice, in the translated text for the window and in this
// literal for the audit trail, so a translation has to keep the %1.
const char* const kWaitAfterFailures =
    QT_TRANSLATE_NOOP("kt::LoginController", "连续登录失败，请 %1 秒后再试");

QString wrongLogin() {
    return Texts::tr(kWrongLogin);
}

QString loginFailed() {
    return Texts::tr(kLoginFailed);
}

Message errorMessage(const QString& text) {
    return {Texts::tr("系统出错提示"), text, Message::Icon::Warning, {}};
}

// A matched login that could not be completed; the reason goes below the text.
Message failureMessage(const QString& reason) {
    return {Texts::tr("提示"), loginFailed(), Message::Icon::Warning, reason};
}

// Reports no result, because login.set is already in place when this runs. An initial account file
// that stays behind is met again at the next opening, where prepareAccountFile tries to remove it
// once more.
void removeFile(const QString& path) {
    QFile file(path);
    if (!file.remove())
        qCWarning(lcLogin) << path << "could not be removed:" << file.errorString()
                           << "- it may hold a password in clear form; remove it by hand";
}

// The wall clock: a count of failures outlives the program, and so does the time of the last one.
LoginController::Clock systemClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::system_clock::now().time_since_epoch());
    };
}

// An account file that others may read (made before the program created them for the owner alone).
void keepToOwner(const QString& path) {
    const QFileInfo info(path);
    // isFile() follows symbolic links, so links need their own test: changing the mode through one
    // would change the file it points to.
    if (!info.isFile() || info.isSymLink())
        return;
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // One bit for group or others is enough to go on; a file that is already private is left
    // untouched and nothing is logged.
    if (!(info.permissions() & others))
        return;
    if (QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
        qCInfo(lcLogin) << path << "could be read by other users; it is now readable by its owner only";
    else
        qCWarning(lcLogin) << path << "can be read by other users and its mode could not be changed";
}

// 1 s after the first failed attempt in a row, doubling with each, at most 30 s.
QByteArray byteOrderMarkOf(const QByteArray& line) {
    // The mark can only stand on the first line of a file. formatLoginEntry builds a line from the
    // fields alone, so code that replaces a line puts this back in front; for other lines it is
    // empty.
    return line.startsWith("\xEF\xBB\xBF") ? QByteArray("\xEF\xBB\xBF") : QByteArray();
}

} // namespace

// The store is kept by reference and must outlive the controller. An empty clock selects the
// system clock.
LoginController::LoginController(ProgramEnvironment env, CredentialStore& store, Clock clock)
    : m_env(std::move(env))
    , m_store(store)
    , m_clock(clock ? std::move(clock) : systemClock()) {}

LoginBoxes LoginController::open() {
    m_notes.clear();
    // Runs before anything is read or created, so that leftovers of interrupted writes are gone
    // and the modes are narrowed before the files are used.
    for (const char* name : {kAccountFileName, kRememberedFileName, kFailedLoginsFileName}) {
        removeStaleTemporaries(m_env.filePath(QString::fromLatin1(name)));
        keepToOwner(m_env.filePath(QString::fromLatin1(name)));
    }
    // Each prepare step comes before the read of its file: it may create login.set or
    // startlogin.set, or leave the account in m_unsavedAccounts, where readAccounts looks first.
    prepareAccountFile();
    prepareRememberedFile();
    LoginBoxes boxes = readRememberedLogin();
    readAccounts();
    readFailedLogins();
    return boxes;
}

void LoginController::readFailedLogins() {
    const QString path = m_env.filePath(kFailedLoginsFileName);
    // A missing file is the normal state before the first failure, so it is tested for and gives
    // an empty table without a warning or a note.
    m_failures = QFileInfo::exists(path) ? parseFailedLogins(readReported(path)) : FailedLoginTable();
}

// The file as it stands (another window may have added its own failures) with this name's row replaced.
void LoginController::saveFailedLogins(const QString& userName) {
    const QString path = m_env.filePath(kFailedLoginsFileName);
    FailedLoginTable table;
    if (QFileInfo::exists(path)) {
        QString error;
        table = parseFailedLogins(readWholeFile(path, &error));
        if (!error.isEmpty())
            qCWarning(lcLogin) << path << "could not be read:" << error;
    }
    // The row in m_failures decides: present, it replaces the one in the file; absent, as after a
    // successful login, it is deleted from the file. Rows of other names are written back as the
    // file held them.
    if (const auto it = m_failures.constFind(userName); it != m_failures.constEnd())
        table.insert(userName, *it);
    else
        table.remove(userName);
    QString error;
    if (!writeFileAtomically(path, failedLoginsText(table), &error, FileAccess::OwnerOnly))
        qCWarning(lcLogin) << path << "could not be written:" << error
                           << "- the wait after failed logins starts again at the next start";
}

std::chrono::milliseconds LoginController::waitBefore(const QString& userName) {
    const auto it = m_failures.find(userName);
    if (it == m_failures.end())
        return std::chrono::milliseconds(0);
    // A last failure later than now means the clock was set back: the delay then runs from now.
    const std::chrono::milliseconds now = m_clock();
    // The row is corrected in place. With a last failure at 50000 ms and a clock now at 10000 ms,
    // the stored time becomes 10000, so later calls count down from there instead of starting the
    // delay afresh each time.
    it->lastFailureMs = std::min(it->lastFailureMs, qint64(now.count()));
    return waitLeft(*it, now);
}

// Needs open to have run, since readRememberedLogin sets the name. The name is empty when the last
// entry holds its password itself or is the blank entry of a new file, and then the keyring is not
// asked.
void LoginController::recallRememberedPassword(std::function<void(const QString&)> fill) {
    if (m_rememberedName.isEmpty())
        return;
    // The callback holds its own copies of the name and of fill and does not capture this, so an
    // answer may arrive after the controller is gone. Whatever fill refers to must still exist by
    // then. A status other than Found or Failed passes silently.
    m_store.readPassword(m_rememberedName, [name = m_rememberedName,
                                            fill = std::move(fill)](const CredentialStore::ReadResult& read) {
        if (read.status == CredentialStore::ReadStatus::Found)
            fill(read.password);
        else if (read.status == CredentialStore::ReadStatus::Failed)
            qCWarning(lcLogin) << "the remembered password of" << name
                               << "could not be read from the keyring:" << read.error;
    });
}

// The file's content; empty, with the reason reported and noted, when it cannot be read.
QByteArray LoginController::readReported(const QString& path) {
    QString error;
    QByteArray content = readWholeFile(path, &error);
    if (!error.isEmpty()) {
        qCWarning(lcLogin) << path << "could not be read:" << error;
        m_notes << Texts::tr("未读取账户文件 %1：%2").arg(QDir::toNativeSeparators(path), error);
    }
    return content;
}

void LoginController::noteSkippedLines(const QString& fileName, const QList<int>& skipped) {
    if (skipped.isEmpty())
        return;
    QStringList numbers;
    for (const int line : skipped)
        numbers << QString::number(line);
    m_notes << Texts::tr("%1 第 %2 行无效，已跳过").arg(fileName, numbers.join(QStringLiteral(", ")));
}

// With login.set present, m_needsFirstAccount keeps its value, and an initial account file beside
// it is deleted unread. An existing account file is therefore not replaced or extended by the
// initial one.
void LoginController::prepareAccountFile() {
    const QString initialPath = m_env.filePath(kInitialAccountFileName);
    if (QFileInfo::exists(m_env.filePath(kAccountFileName))) {
        if (QFileInfo::exists(initialPath)) {
            qCWarning(lcLogin) << initialPath << "is not used since login.set exists; removing it";
            removeFile(initialPath);
        }
        return;
    }
    m_needsFirstAccount = !consumeInitialAccount(initialPath);
}

// Returns true when an account is available, either in a new login.set or in m_unsavedAccounts. On
// false the window asks for the first account, and an initial file that was refused stays where it
// is.
bool LoginController::consumeInitialAccount(const QString& initialPath) {
    if (!QFileInfo::exists(initialPath)) {
        qCInfo(lcLogin)
            << "no login.set and no initial account: the first account is created in the login window";
        return false;
    }
    QString error;
    const QByteArray content = readWholeFile(initialPath, &error);
    if (!error.isEmpty()) {
        qCWarning(lcLogin) << initialPath << "could not be read:" << error;
        m_notes << Texts::tr("未读取初始账户文件 %1：%2").arg(QDir::toNativeSeparators(initialPath), error);
        return false;
    }
    const QList<NumberedEntry> entries = readLoginEntries(content, initialPath);
    // Two entries are refused just like none: the file is not searched for a usable one.
    if (entries.size() != 1 || entries.first().entry.name.isEmpty() ||
        entries.first().entry.password.isEmpty()) {
        qCWarning(lcLogin)
            << initialPath
            << "must hold exactly one entry \"name\",\"password\" with no field empty; not used";
        return false;
    }
    LoginEntry account = entries.first().entry;
    // A password that is already a hash is taken over as it stands; hashing it again would make
    // the hash text itself the password.
    if (!isPasswordHash(account.password)) {
        account.password = hashPassword(account.password);
        // An empty result means that hashing failed. Returning here keeps an entry without a
        // password out of login.set and leaves the initial file for the next start.
        if (account.password.isEmpty())
            return false;
    }
    const QByteArray line = formatLoginEntry(account);
    if (!writeFileAtomically(m_env.filePath(kAccountFileName), line, &error, FileAccess::OwnerOnly)) {
        qCWarning(lcLogin) << "login.set could not be created:" << error
                           << "- the initial account holds for this run only";
        // readAccounts takes this line in place of the file. The initial file is not removed in
        // this case, so the next start can try again.
        m_unsavedAccounts = line;
        return true;
    }
    qCInfo(lcLogin) << "login.set created with the initial account" << account.name;
    // Removed only once login.set has been written; the other order could lose the only copy of
    // the account if the write failed.
    removeFile(initialPath);
    return true;
}

void LoginController::prepareRememberedFile() {
    const QString path = m_env.filePath(kRememberedFileName);
    if (QFileInfo::exists(path))
        return;
    QString error;
    // Writes one entry with both fields empty. readRememberedLogin turns it into two empty boxes
    // and an empty m_rememberedName.
    if (!writeFileAtomically(path, formatLoginEntry({}), &error, FileAccess::OwnerOnly))
        qCWarning(lcLogin) << path << "could not be created:" << error;
}

LoginBoxes LoginController::readRememberedLogin() {
    m_rememberedName.clear();
    QList<int> skipped;
    const QList<NumberedEntry> entries = readLoginEntries(readReported(m_env.filePath(kRememberedFileName)),
                                                          kRememberedFileName, -1, &skipped);
    noteSkippedLines(kRememberedFileName, skipped);
    if (entries.isEmpty())
        return {};
    // The last entry counts, because rememberLogin appends the newest login at the end. An empty
    // password field means that the password is looked up in the keyring by this name.
    const LoginEntry& last = entries.last().entry;
    if (last.password.isEmpty())
        m_rememberedName = last.name;
    return {last.name, last.password};
}

void LoginController::readAccounts() {
    // The account that could not be saved comes first, since no login.set was written for it. With
    // neither a saved nor an unsaved account, the table is cleared.
    if (m_unsavedAccounts)
        fillAccounts(*m_unsavedAccounts);
    else if (const QString path = m_env.filePath(kAccountFileName); QFileInfo::exists(path))
        fillAccounts(readReported(path));
    else
        fillAccounts({});
}

void LoginController::fillAccounts(const QByteArray& content) {
    // createFirstAccount fills the table a second time, so slots of an earlier read must not
    // survive behind a shorter file.
    accountNames.fill({});
    accountPasswords.fill({});
    m_accountLines.fill(0);
    QList<int> skipped;
    // Asks for one entry more than there are slots, 102 for 101, so that a file that is too long
    // can be told from one that just fits. The extra entry is cut off below, before the loop
    // indexes the arrays.
    QList<NumberedEntry> entries = readLoginEntries(content, kAccountFileName, kAccountSlots + 1, &skipped);
    noteSkippedLines(kAccountFileName, skipped);
    if (entries.size() > kAccountSlots) {
        qCWarning(lcLogin) << "login.set holds more than" << kAccountSlots
                           << "entries; the entries after that are not read";
        entries.resize(kAccountSlots);
    }
    for (qsizetype slot = 0; slot < entries.size(); ++slot) {
        accountNames[slot] = entries[slot].entry.name;
        accountPasswords[slot] = entries[slot].entry.password;
        // rehashClearEntries needs the line, not the slot: skipped lines make the two differ.
        m_accountLines[slot] = entries[slot].lineIndex;
    }
    accountCount = int(entries.size());
}

// An attempt without a name leaves no audit event. Refusals during a wait are audited too, with
// the untranslated text from auditText. A success is recorded under the matched account name, a
// refusal under the name as typed.
LoginOutcome LoginController::attempt(const QString& userName, const QString& password, bool remember) {
    LoginOutcome outcome = checkLogin(userName, password, remember);
    if (m_audit && !userName.isEmpty()) {
        if (outcome.loggedIn)
            m_audit(currentUser, {audit::kLogin, {}, {}, QStringLiteral("登录成功"), {}});
        else
            m_audit(userName, {audit::kLoginRefused, {}, {}, outcome.auditText, {}});
    }
    return outcome;
}

LoginOutcome LoginController::checkLogin(const QString& userName, const QString& password, bool remember) {
    // Cleared before any refusal, so that a failed attempt leaves no user logged in. Within the
    // loop below, a name here also means that an earlier slot has matched.
    currentUser.clear();
    if (userName.isEmpty())
        return {false, errorMessage(emptyName()), {}, {}};
    // A refusal here comes before any password check and does not count as a failure, so trying
    // during the wait does not lengthen it.
    if (const auto wait = waitBefore(userName); wait > std::chrono::milliseconds(0)) {
        // Rounds up to whole seconds: 1 ms gives 1, 1000 ms gives 1 and 1001 ms gives 2. The text
        // thus never announces 0 seconds or less than the wait that is left.
        const auto seconds = (wait.count() + 999) / 1000;
        return {false, errorMessage(Texts::tr(kWaitAfterFailures).arg(seconds)), wait,
                QString::fromUtf8(kWaitAfterFailures).arg(seconds)};
    }
    QList<int> clearSlots;
    bool keyringRefusalNoted = false;
    quint64 hashWork = 0;
    bool budgetSpent = false;
    // A name may stand in several slots with different passwords, so the search does not end at
    // the first slot with that name. Names are compared exactly, including case.
    for (int slot = 0; slot < kAccountSlots; ++slot) {
        if (accountNames[slot].isEmpty() || accountNames[slot] != userName)
            continue;
        const QString& field = accountPasswords[slot];
        const bool hashed = isPasswordHash(field);
        // Once a slot matched, another match changes nothing unless it is remembered again or is a clear
        // entry to rewrite as a hash.
        if (hashed && !currentUser.isEmpty() && !remember)
            continue;
        // The cost is added before the hash is computed, so the limit of 2 * 256 * 1024 * 4 =
        // 2097152 is not passed; reaching it exactly is allowed. Going on instead of stopping lets
        // a later, cheaper hash or a clear entry still be checked.
        if (hashed && hashWork + hashWorkOf(field) > kMaxHashWorkPerAttempt) {
            budgetSpent = true;
            continue;
        }
        const PasswordCheck check = checkPassword(field, password);
        hashWork += check.hashWork;
        if (!check.matches)
            continue;
        currentUser = accountNames[slot];
        // Only collected here; the file is rewritten once after the loop, when the login is
        // certain.
        if (!hashed)
            clearSlots.append(slot);
        if (!remember)
            continue;
        QString reason;
        switch (rememberLogin(currentUser, password, &reason)) {
        case Remembering::Done:
            break;
        case Remembering::KeyringRefused:
            // The login itself is sound: it goes ahead, and the main window says why it is not remembered.
            if (!keyringRefusalNoted)
                m_notes << Texts::tr("登录未被记住：密钥环未能保存密码（%1）").arg(reason);
            // Several matching slots can each be refused by the keyring; the flag keeps the
            // operator's note to one.
            keyringRefusalNoted = true;
            break;
        case Remembering::Failed:
            // A startlogin.set that cannot be read or written refuses the whole login although the
            // password matched. The user is cleared again, no failure is counted, and an existing
            // failure row stays.
            currentUser.clear();
            return {false, failureMessage(reason), {}, QString::fromUtf8(kLoginFailed)};
        }
    }
    if (budgetSpent)
        qCWarning(lcLogin) << "login.set holds more costly hashes for" << userName
                           << "than one attempt checks; the rest were not checked";
    if (currentUser.isEmpty()) {
        // Zero means that no hash was computed, as for a name without an account. The extra check
        // spends that time here, before the same refusal text is returned, so neither timing nor
        // text tells the two cases apart.
        if (hashWork == 0)
            checkAgainstNoAccount(password);
        return refuseWrongLogin(userName);
    }
    // Writes the file only if the name had a row, so an ordinary login does not touch
    // loginfailures.set.
    if (m_failures.remove(currentUser) > 0)
        saveFailedLogins(currentUser);
    // Comes last and returns nothing: a failure to rewrite login.set is logged, and the login
    // stands.
    rehashClearEntries(clearSlots, password);
    return {true, {}, {}, {}};
}

LoginOutcome LoginController::refuseWrongLogin(const QString& userName) {
    // Creates the row if the name has none, whether or not an account of that name exists, so
    // unknown names have to wait as well.
    FailedLogins& failures = m_failures[userName];
    // The count stays at 1000 once it is reached. Count and time must both be set before
    // saveFailedLogins, which copies this row into the file.
    failures.count = std::min(failures.count + 1, 1000);
    failures.lastFailureMs = m_clock().count();
    saveFailedLogins(userName);
    return {false, errorMessage(wrongLogin()), delayAfterFailures(failures.count),
            QString::fromUtf8(kWrongLogin)};
}

// The keyring first: when it cannot take the password, startlogin.set gains no entry that would name a
// login without its password, and *reason holds the keyring's answer. The file is rewritten whole:
// passwords that older entries carry in clear move to the keyring (the last one per name), and their
// entries stay with an empty password field.
LoginController::Remembering LoginController::rememberLogin(const QString& userName, const QString& password,
                                                            QString* reason) {
    QString error;
    if (!m_store.writePassword(userName, password, &error)) {
        qCWarning(lcLogin) << "the password of" << userName << "could not be stored in the keyring:" << error;
        *reason = error;
        return Remembering::KeyringRefused;
    }
    const QString path = m_env.filePath(kRememberedFileName);
    QByteArray content;
    if (QFileInfo::exists(path)) {
        content = readWholeFile(path, &error);
        if (!error.isEmpty()) {
            qCWarning(lcLogin) << path << "could not be read:" << error;
            *reason = QStringLiteral("startlogin.set could not be read: %1").arg(error);
            return Remembering::Failed;
        }
    }
    QList<QByteArray> lines = splitLines(content);
    // Without a line end, the entry appended below would run on in the same line as the last one.
    if (!lines.isEmpty() && !lines.last().endsWith('\n') && !lines.last().endsWith('\r'))
        lines.last() += "\r\n";
    QList<std::pair<qsizetype, LoginEntry>> clearEntries;
    QHash<QString, QString> toMove; // the last clear password per name
    for (qsizetype i = 0; i < lines.size(); ++i) {
        auto entry = parseLoginLine(lineText(lines, i));
        if (!entry || entry->password.isEmpty())
            continue;
        // The name now logging in is left out: its new password is already in the keyring, and an
        // older one from the file would overwrite it. For other names a later line replaces an
        // earlier one, matching the rule that the last entry counts.
        if (entry->name != userName && !entry->name.isEmpty())
            toMove.insert(entry->name, entry->password);
        // Keeps the line index beside the parsed entry, so that only lines with a clear password
        // are replaced and the rest are written back unchanged.
        clearEntries.append({i, std::move(*entry)});
    }
    QSet<QString> kept;
    for (auto it = toMove.cbegin(); it != toMove.cend(); ++it) {
        // The keyring takes the passwords before the file drops them. If the file write then
        // fails, they exist in both places rather than in neither.
        if (!m_store.writePassword(it.key(), it.value(), &error)) {
            qCWarning(lcLogin) << "the remembered password of" << it.key()
                               << "could not be moved to the keyring and stays in startlogin.set:" << error;
            kept.insert(it.key());
        }
    }
    for (const auto& [index, entry] : clearEntries) {
        // For a name that the keyring refused, each clear line stays as it was, so the next
        // remembered login can try to move it again.
        if (!kept.contains(entry.name))
            lines[index] = byteOrderMarkOf(lines[index]) + formatLoginEntry({entry.name, {}});
    }
    // Appended even when the name already has an entry, since the last position is what makes it
    // the remembered login.
    lines.append(formatLoginEntry({userName, {}}));
    if (!writeFileAtomically(path, lines.join(), &error, FileAccess::OwnerOnly)) {
        qCWarning(lcLogin) << path << "could not be written:" << error;
        *reason = QStringLiteral("startlogin.set could not be written: %1").arg(error);
        return Remembering::Failed;
    }
    if (clearEntries.size() > qsizetype(kept.size()))
        qCInfo(lcLogin) << "passwords in clear form in startlogin.set moved to the keyring";
    return Remembering::Done;
}

// Works on a fresh copy of login.set rather than on the table, so that changes made to other lines
// since the opening are kept.
void LoginController::rehashClearEntries(const QList<int>& clearSlots, const QString& password) {
    if (clearSlots.isEmpty())
        return;
    const QString path = m_env.filePath(kAccountFileName);
    QString error;
    const QByteArray content = readWholeFile(path, &error);
    if (!error.isEmpty()) {
        qCWarning(lcLogin) << path << "could not be read to hash its clear passwords:" << error;
        return;
    }
    QList<QByteArray> lines = splitLines(content);
    QList<std::pair<int, QString>> hashed;
    for (const int slot : clearSlots) {
        const qsizetype index = m_accountLines[slot];
        const LoginEntry entry{accountNames[slot], accountPasswords[slot]};
        // The line number dates from the opening. If lines were added or removed since, it may
        // point to another account, so the line must still hold exactly the name and password of
        // the slot; otherwise the slot is passed over.
        if (index >= lines.size() || parseLoginLine(lineText(lines, index)) != entry) {
            qCWarning(lcLogin) << "login.set changed since it was read; the entry of" << entry.name
                               << "stays in clear form";
            continue;
        }
        QString hash = hashPassword(password);
        if (hash.isEmpty())
            continue;
        lines[index] = byteOrderMarkOf(lines[index]) + formatLoginEntry({entry.name, hash});
        hashed.append({slot, std::move(hash)});
    }
    if (hashed.isEmpty())
        return;
    if (!writeFileAtomically(path, lines.join(), &error, FileAccess::OwnerOnly)) {
        qCWarning(lcLogin) << path << "could not be rewritten; the password of" << currentUser
                           << "stays in clear form:" << error;
        return;
    }
    // The table follows only after the write succeeded. Before that, the slot must keep the clear
    // text, or the comparison with the file would fail at the next login.
    for (const auto& [slot, hash] : hashed)
        accountPasswords[slot] = hash;
    qCInfo(lcLogin) << "the password of" << currentUser << "in login.set is now stored as a hash";
}

// The refusals before the final attempt carry no audit text and no wait, and they are not passed
// to the audit hook.
LoginOutcome LoginController::createFirstAccount(const QString& userName, const QString& password,
                                                 const QString& repeated, bool remember) {
    currentUser.clear();
    if (userName.isEmpty())
        return {false, errorMessage(emptyName()), {}, {}};
    // A quote or line break in the name would break the quoted one-line entry. The password needs
    // no such test, because login.set receives its hash.
    if (!isWritableField(userName))
        return {false,
                errorMessage(Texts::tr("The user name must not contain double quotes or line breaks.")),
                {},
                {}};
    if (password.isEmpty())
        return {false, errorMessage(Texts::tr("The password must not be empty.")), {}, {}};
    if (password != repeated)
        return {false, errorMessage(Texts::tr("The two passwords do not match.")), {}, {}};
    const QString path = m_env.filePath(kAccountFileName);
    // Another window may have created the file in the meantime. It is not overwritten, and the
    // typed name and password then have to match an account in it.
    if (QFileInfo::exists(path)) {
        qCWarning(lcLogin) << "login.set appeared after the login window opened; it is used as it is";
    } else {
        const QString hash = hashPassword(password);
        if (hash.isEmpty())
            return {false, failureMessage(Texts::tr("The password could not be hashed.")), {}, {}};
        QString error;
        if (!writeFileAtomically(path, formatLoginEntry({userName, hash}), &error, FileAccess::OwnerOnly)) {
            qCWarning(lcLogin) << "login.set could not be created:" << error;
            return {false,
                    failureMessage(QStringLiteral("login.set could not be written: %1").arg(error)),
                    {},
                    {}};
        }
        qCInfo(lcLogin) << "login.set created with the first account" << userName;
    }
    m_needsFirstAccount = false;
    // The table was filled before this account existed; without reading it again, attempt would
    // find no slot for the name and count a failed login.
    readAccounts();
    return attempt(userName, password, remember);
}

} // namespace kt
