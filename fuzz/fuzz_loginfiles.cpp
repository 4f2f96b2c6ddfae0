// login.set, startlogin.set and initial-account.set as the login window reads them when it opens, any
// bytes, any lines; then, as the input chooses, a login with an entry's own name and password (which
// rewrites a clear entry as a hash and, when remembered, rewrites startlogin.set) or the first-account
// form with fuzzed fields.
#include "app/logincontroller.h"
#include "fuzz/fuzzsupport.h"
#include "login/loginfiles.h"
#include "login/passwordhash.h"
#include "model/textfiles.h"

#include <QDir>
#include <QFile>
#include <QHash>

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

namespace {
// A keyring in memory that answers at once, or takes nothing when the input says so.
class MemoryStore : public CredentialStore {
public:
    // When false, writePassword refuses; reading still works.
    bool accepting = true;
    QHash<QString, QString> passwords;

    // Calls done before it returns, so a caller can use the answer on its next line.
    void readPassword(const QString& userName, ReadDone done) override {
        if (const auto it = passwords.constFind(userName); it != passwords.constEnd())
            done({ReadStatus::Found, *it, {}});
        else
            done({ReadStatus::NotFound, {}, {}});
    }
    // A refusal stores nothing and reports through error, which must point to a string. Success
    // leaves error untouched and replaces an earlier password of the same user.
    bool writePassword(const QString& userName, const QString& password, QString* error) override {
        if (!accepting) {
            *error = QStringLiteral("locked");
            return false;
        }
        passwords.insert(userName, password);
        return true;
    }
};

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "test file written");
    file.write(content);
}

// A file that is missing or cannot be opened reads as empty, so callers that must tell the two
// apart also ask QFile::exists.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hashes a fuzzer may check per input: the ones the program writes, or cheaper.
bool cheapToCheck(const QString& field) {
    // The work is memory in KiB times passes: 65536 KiB with 2 passes is just allowed, with 3
    // passes it is not. Clear fields and hashes beyond the bounds count as 0 and pass too.
    return hashWorkOf(field) <= 65536u * 2;
}

// Checks the parsers alone, without a controller: splitting loses no byte, and each entry read
// survives being formatted and parsed again. The written form ends in a line terminator, which has
// to come off before parseLoginLine sees it.
void checkLineReaders(const QByteArray& content) {
    const QList<QByteArray> lines = splitLines(content);
    require(lines.join() == content, "the lines give the content back byte for byte");
    const QList<NumberedEntry> entries = readLoginEntries(content, QStringLiteral("fuzz"), 101);
    require(entries.size() <= 101, "at most the entries asked for");
    for (const NumberedEntry& e : entries) {
        require(e.lineIndex >= 0 && e.lineIndex < lines.size(), "an entry names its line");
        require(isWritableField(e.entry.name) && isWritableField(e.entry.password),
                "a field read is a field that can be written");
        const QByteArray written = formatLoginEntry(e.entry);
        require(parseLoginLine(withoutTerminator(written)) == e.entry, "an entry written reads back");
    }
}

// Logs in with the name and password of an entry in clear form, when its name has no costly hash.
void loginWithAnEntry(LoginController& login, MemoryStore& store, const QString& dir, bool remember) {
    // Takes the first slot with a name and a clear password, since only a clear entry reveals a
    // password that is sure to log in. With no such slot the function does nothing.
    int chosen = -1;
    for (int slot = 0; slot < login.accountCount && chosen < 0; ++slot) {
        if (!login.accountNames[slot].isEmpty() && !isPasswordHash(login.accountPasswords[slot]))
            chosen = slot;
    }
    if (chosen < 0)
        return;
    const QString name = login.accountNames[chosen];
    const QString password = login.accountPasswords[chosen];
    // Several entries can share a name, and a login may have to check the typed password against
    // each of them, so one costly hash under this name is enough to skip the input.
    for (int slot = 0; slot < login.accountCount; ++slot) {
        if (login.accountNames[slot] == name && !cheapToCheck(login.accountPasswords[slot]))
            return;
    }
    const QString rememberedPath = QDir(dir).filePath(QString::fromLatin1(kRememberedFileName));
    // Read before the attempt, since a failed login and a refused keyring are both judged by
    // whether this content is still there.
    const QByteArray rememberedBefore = readFile(rememberedPath);
    const LoginOutcome outcome = login.attempt(name, password, remember);
    // An entry's own password is right by construction, so failure is accepted only where
    // something had to be remembered and the keyring took it. Even then startlogin.set must be
    // absent or as it was.
    if (!outcome.loggedIn) {
        require(remember && store.accepting &&
                    (!QFile::exists(rememberedPath) || readFile(rememberedPath) == rememberedBefore),
                "only writing startlogin.set can fail a login with an entry's own password, and it changes "
                "nothing");
        return;
    }
    require(login.currentUser == name, "the entry's name logged in");
    // The entry logged in with is a hash now: no entry of that name keeps the password in clear.
    const QList<NumberedEntry> after = readLoginEntries(
        readFile(QDir(dir).filePath(QString::fromLatin1(kAccountFileName))), QStringLiteral("fuzz"), 101);
    // The file may hold more entries than the controller has slots, so the counts are compared
    // only while the table is not full; a full table says nothing about the entries beyond it.
    require(after.size() == login.accountCount || login.accountCount == LoginController::kAccountSlots,
            "the rewrite keeps every entry");
    // Name and password must both match to fail: an entry of the same name with a different clear
    // password may stay.
    for (const NumberedEntry& e : after)
        require(!(e.entry.name == name && e.entry.password == password), "no clear entry of the name stays");
    if (remember && !store.accepting) {
        // A keyring that refuses leaves the login sound and the last remembered login in force.
        require(readFile(rememberedPath) == rememberedBefore,
                "a refused keyring leaves startlogin.set alone");
        require(!store.passwords.contains(name), "the keyring took nothing");
    } else if (remember) {
        const QList<NumberedEntry> remembered =
            readLoginEntries(readFile(rememberedPath), QStringLiteral("fuzz"));
        // The emptiness test has to come first, because last() needs a list with an entry.
        require(!remembered.isEmpty() && remembered.last().entry == LoginEntry{name, {}},
                "the remembered login is the last entry, without its password");
        // Goes through all the entries, not only the new one, so clear passwords that the fuzzed
        // file held for other users must be gone as well.
        for (const NumberedEntry& e : remembered)
            require(e.entry.password.isEmpty(),
                    "no remembered password stays in the file when the keyring takes them");
        require(store.passwords.value(name) == password, "the keyring holds the password");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int step = input.ConsumeIntegralInRange<int>(0, 3); // 0 open only, 1 login, 2 remembered, 3 first
    const bool withAccounts = input.ConsumeBool();
    const bool withInitial = input.ConsumeBool();
    MemoryStore store;
    store.accepting = input.ConsumeBool();
    const QByteArray formName = QByteArray::fromStdString(input.ConsumeRandomLengthString(24));
    const QByteArray formPassword = QByteArray::fromStdString(input.ConsumeRandomLengthString(24));
    // Two drawn lengths split what is left into the three files, with the rest going to the
    // initial account. Drawing a length uses up bytes itself, so a string can come out shorter
    // than its length asks; the provider cuts it to what remains.
    const std::size_t first = input.ConsumeIntegralInRange<std::size_t>(0, input.remaining_bytes());
    const QByteArray accounts = QByteArray::fromStdString(input.ConsumeBytesAsString(first));
    const std::size_t second = input.ConsumeIntegralInRange<std::size_t>(0, input.remaining_bytes());
    const QByteArray remembered = QByteArray::fromStdString(input.ConsumeBytesAsString(second));
    const QByteArray initial = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());

    for (const QByteArray& content : {accounts, remembered, initial})
        checkLineReaders(content);

    const QString dir = fuzzProgramDir().path();
    // The directory is shared by all inputs, so files left by an earlier one would change what
    // this one sees. Hidden files are listed too, as entryList leaves them out otherwise.
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(QDir(dir).filePath(name));
    if (withAccounts)
        writeFile(QDir(dir).filePath(QString::fromLatin1(kAccountFileName)), accounts);
    writeFile(QDir(dir).filePath(QString::fromLatin1(kRememberedFileName)), remembered);
    // The initial account is hashed when taken: only when it is clear or a cheap hash.
    const QList<NumberedEntry> initialEntries = readLoginEntries(initial, QStringLiteral("fuzz"));
    // Only a file with exactly one entry is held back for a costly hash; with none or several it
    // is written whatever it contains.
    const bool initialCheap = initialEntries.size() != 1 ||
                              !isPasswordHash(initialEntries.first().entry.password) ||
                              cheapToCheck(initialEntries.first().entry.password);
    if (withInitial && initialCheap)
        writeFile(QDir(dir).filePath(QString::fromLatin1(kInitialAccountFileName)), initial);

    LoginController login(ProgramEnvironment{dir}, store, [] { return std::chrono::milliseconds(0); });
    LoginBoxes boxes = login.open();
    // MemoryStore answers within the call, so boxes.password is final before the checks below. The
    // store is still empty here, so a remembered entry without a password must leave the box
    // empty.
    login.recallRememberedPassword([&](const QString& password) { boxes.password = password; });
    require(login.accountCount >= 0 && login.accountCount <= LoginController::kAccountSlots, "account count");
    for (int slot = login.accountCount; slot < LoginController::kAccountSlots; ++slot)
        require(login.accountNames[slot].isEmpty(), "slots without an entry are empty");
    if (withAccounts) {
        const QList<NumberedEntry> last = readLoginEntries(remembered, QStringLiteral("fuzz"));
        if (last.isEmpty())
            require(boxes.userName.isEmpty() && boxes.password.isEmpty(), "no remembered entry, empty boxes");
        else
            require(boxes.userName == last.last().entry.name && boxes.password == last.last().entry.password,
                    "the last remembered entry fills the boxes");
    }
    // Asks the disk and not withAccounts, so that an account file made while the window opened
    // counts too.
    if (QFile::exists(QDir(dir).filePath(QString::fromLatin1(kAccountFileName))))
        require(!login.needsFirstAccount(), "an account file exists: no first-account form");

    switch (step) {
    case 1:
    case 2:
        loginWithAnEntry(login, store, dir, step == 2);
        break;
    case 3:
        // Skipped when accounts exist, as the form is not offered then.
        if (login.needsFirstAccount()) {
            const QString name = QString::fromUtf8(formName);
            const QString password = QString::fromUtf8(formPassword);
            const LoginOutcome outcome = login.createFirstAccount(name, password, password, false);
            // An equality, so it fails both when bad fields are accepted and when good ones are
            // refused. The password only has to be non-empty; unlike the name it is not held to
            // isWritableField.
            require(outcome.loggedIn == (!name.isEmpty() && isWritableField(name) && !password.isEmpty()),
                    "the first account is taken exactly when its fields can be written");
            require(outcome.loggedIn ||
                        !QFile::exists(QDir(dir).filePath(QString::fromLatin1(kAccountFileName))),
                    "a refused first account writes nothing");
        }
        break;
    default:
        break;
    }
    return 0;
}
