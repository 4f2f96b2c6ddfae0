#include "app/logincontroller.h"

#include "login/loginfiles.h"
#include "login/loginlog.h"
#include "login/passwordhash.h"
#include "model/textfiles.h"

#include <QFile>
#include <QFileInfo>

namespace kt {

namespace {

const QString kEmptyName = QStringLiteral("用户名不能为空!");
const QString kWrongLogin = QStringLiteral("用户名或密码错误!");
const QString kLoginFailed = QStringLiteral(" 登录失败，请检查您是否有此权限或与系统管理员联系！");

Message errorMessage(const QString& text) {
    return {QStringLiteral("系统出错提示"), text, Message::Icon::Warning, {}};
}

// A matched login that could not be completed; the reason goes below the text.
Message failureMessage(const QString& reason) {
    return {QStringLiteral("提示"), kLoginFailed, Message::Icon::Warning, reason};
}

void removeFile(const QString& path) {
    QFile file(path);
    if (!file.remove())
        qCWarning(lcLogin) << path << "could not be removed:" << file.errorString()
                           << "- it may hold a password in clear form; remove it by hand";
}

// The file's content; empty, with the reason reported, when it cannot be read.
QByteArray readReported(const QString& path) {
    QString error;
    QByteArray content = readWholeFile(path, &error);
    if (!error.isEmpty())
        qCWarning(lcLogin) << path << "could not be read:" << error;
    return content;
}

} // namespace

LoginController::LoginController(ProgramEnvironment env, CredentialStore& store)
    : m_env(std::move(env))
    , m_store(store) {}

LoginBoxes LoginController::open() {
    prepareAccountFile();
    prepareRememberedFile();
    LoginBoxes boxes = readRememberedLogin();
    readAccounts();
    return boxes;
}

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
        return false;
    }
    const QList<NumberedEntry> entries = readLoginEntries(content, initialPath);
    if (entries.size() != 1 || entries.first().entry.name.isEmpty() ||
        entries.first().entry.password.isEmpty()) {
        qCWarning(lcLogin)
            << initialPath
            << "must hold exactly one entry \"name\",\"password\" with no field empty; not used";
        return false;
    }
    LoginEntry account = entries.first().entry;
    if (!isPasswordHash(account.password)) {
        account.password = hashPassword(account.password);
        if (account.password.isEmpty())
            return false;
    }
    const QByteArray line = formatLoginEntry(account);
    if (!writeFileAtomically(m_env.filePath(kAccountFileName), line, &error)) {
        qCWarning(lcLogin) << "login.set could not be created:" << error
                           << "- the initial account holds for this run only";
        m_unsavedAccounts = line;
        return true;
    }
    qCInfo(lcLogin) << "login.set created with the initial account" << account.name;
    removeFile(initialPath);
    return true;
}

void LoginController::prepareRememberedFile() {
    const QString path = m_env.filePath(kRememberedFileName);
    if (QFileInfo::exists(path))
        return;
    QString error;
    if (!writeFileAtomically(path, formatLoginEntry({}), &error))
        qCWarning(lcLogin) << path << "could not be created:" << error;
}

LoginBoxes LoginController::readRememberedLogin() {
    const QList<NumberedEntry> entries =
        readLoginEntries(readReported(m_env.filePath(kRememberedFileName)), kRememberedFileName);
    if (entries.isEmpty())
        return {};
    const LoginEntry& last = entries.last().entry;
    LoginBoxes boxes{last.name, last.password};
    if (boxes.password.isEmpty() && !boxes.userName.isEmpty()) {
        const CredentialStore::ReadResult read = m_store.readPassword(boxes.userName);
        if (read.status == CredentialStore::ReadStatus::Found)
            boxes.password = read.password;
        else if (read.status == CredentialStore::ReadStatus::Failed)
            qCWarning(lcLogin) << "the remembered password of" << boxes.userName
                               << "could not be read from the keyring:" << read.error;
    }
    return boxes;
}

void LoginController::readAccounts() {
    if (m_unsavedAccounts)
        fillAccounts(*m_unsavedAccounts);
    else if (const QString path = m_env.filePath(kAccountFileName); QFileInfo::exists(path))
        fillAccounts(readReported(path));
    else
        fillAccounts({});
}

void LoginController::fillAccounts(const QByteArray& content) {
    accountNames.fill({});
    accountPasswords.fill({});
    m_accountLines.fill(0);
    QList<NumberedEntry> entries = readLoginEntries(content, kAccountFileName, kAccountSlots + 1);
    if (entries.size() > kAccountSlots) {
        qCWarning(lcLogin) << "login.set holds more than" << kAccountSlots
                           << "entries; the entries after that are not read";
        entries.resize(kAccountSlots);
    }
    for (qsizetype slot = 0; slot < entries.size(); ++slot) {
        accountNames[slot] = entries[slot].entry.name;
        accountPasswords[slot] = entries[slot].entry.password;
        m_accountLines[slot] = entries[slot].lineIndex;
    }
    accountCount = int(entries.size());
}

LoginOutcome LoginController::attempt(const QString& userName, const QString& password, bool remember) {
    currentUser.clear();
    if (userName.isEmpty())
        return {false, errorMessage(kEmptyName)};
    QList<int> clearSlots;
    for (int slot = 0; slot < kAccountSlots; ++slot) {
        if (accountNames[slot].isEmpty() || accountNames[slot] != userName ||
            !passwordMatches(accountPasswords[slot], password))
            continue;
        currentUser = accountNames[slot];
        if (!isPasswordHash(accountPasswords[slot]))
            clearSlots.append(slot);
        QString reason;
        if (remember && !rememberLogin(currentUser, password, &reason)) {
            currentUser.clear();
            return {false, failureMessage(reason)};
        }
    }
    if (currentUser.isEmpty())
        return {false, errorMessage(kWrongLogin)};
    rehashClearEntries(clearSlots, password);
    return {true, {}};
}

// The keyring first: when it cannot take the password, startlogin.set gains no entry that would name a
// login without its password.
bool LoginController::rememberLogin(const QString& userName, const QString& password, QString* reason) {
    QString error;
    if (!m_store.writePassword(userName, password, &error)) {
        qCWarning(lcLogin) << "the password of" << userName << "could not be stored in the keyring:" << error;
        *reason = QStringLiteral("The password could not be stored in the desktop keyring: %1").arg(error);
        return false;
    }
    const QString path = m_env.filePath(kRememberedFileName);
    if (!appendToFile(path, formatLoginEntry({userName, {}}), &error)) {
        qCWarning(lcLogin) << path << "could not be written:" << error;
        *reason = QStringLiteral("startlogin.set could not be written: %1").arg(error);
        return false;
    }
    return true;
}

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
        if (index >= lines.size() || parseLoginLine(withoutTerminator(lines[index])) != entry) {
            qCWarning(lcLogin) << "login.set changed since it was read; the entry of" << entry.name
                               << "stays in clear form";
            continue;
        }
        QString hash = hashPassword(password);
        if (hash.isEmpty())
            continue;
        lines[index] = formatLoginEntry({entry.name, hash});
        hashed.append({slot, std::move(hash)});
    }
    if (hashed.isEmpty())
        return;
    if (!writeFileAtomically(path, lines.join(), &error)) {
        qCWarning(lcLogin) << path << "could not be rewritten; the password of" << currentUser
                           << "stays in clear form:" << error;
        return;
    }
    for (const auto& [slot, hash] : hashed)
        accountPasswords[slot] = hash;
    qCInfo(lcLogin) << "the password of" << currentUser << "in login.set is now stored as a hash";
}

LoginOutcome LoginController::createFirstAccount(const QString& userName, const QString& password,
                                                 const QString& repeated, bool remember) {
    currentUser.clear();
    if (userName.isEmpty())
        return {false, errorMessage(kEmptyName)};
    if (!isWritableField(userName))
        return {false,
                errorMessage(QStringLiteral("The user name must not contain double quotes or line breaks."))};
    if (password.isEmpty())
        return {false, errorMessage(QStringLiteral("The password must not be empty."))};
    if (password != repeated)
        return {false, errorMessage(QStringLiteral("The two passwords do not match."))};
    const QString path = m_env.filePath(kAccountFileName);
    if (QFileInfo::exists(path)) {
        qCWarning(lcLogin) << "login.set appeared after the login window opened; it is used as it is";
    } else {
        const QString hash = hashPassword(password);
        if (hash.isEmpty())
            return {false, failureMessage(QStringLiteral("The password could not be hashed."))};
        QString error;
        if (!writeFileAtomically(path, formatLoginEntry({userName, hash}), &error)) {
            qCWarning(lcLogin) << "login.set could not be created:" << error;
            return {false, failureMessage(QStringLiteral("login.set could not be written: %1").arg(error))};
        }
        qCInfo(lcLogin) << "login.set created with the first account" << userName;
    }
    m_needsFirstAccount = false;
    readAccounts();
    return attempt(userName, password, remember);
}

} // namespace kt
