// login.set and startlogin.set as the login window reads them when it opens: any bytes, any lines.
#include "app/logincontroller.h"
#include "fuzz/fuzzsupport.h"
#include "login/loginfiles.h"

#include <QDir>
#include <QFile>

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

namespace {
// The keyring holds nothing: the remembered password comes from the file or not at all.
class EmptyStore : public CredentialStore {
public:
    ReadResult readPassword(const QString&) override { return {ReadStatus::NotFound, {}, {}}; }
    bool writePassword(const QString&, const QString&, QString* error) override {
        *error = QStringLiteral("read-only");
        return false;
    }
};

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "test file written");
    file.write(content);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::size_t split = input.ConsumeIntegralInRange<std::size_t>(0, input.remaining_bytes());
    const QByteArray accounts = QByteArray::fromStdString(input.ConsumeBytesAsString(split));
    const QByteArray remembered = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());

    // The line readers on their own.
    for (const QByteArray& content : {accounts, remembered}) {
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

    // The opening of the login window on these files.
    const QString dir = fuzzProgramDir().path();
    for (const char* name : {kAccountFileName, kRememberedFileName, kInitialAccountFileName})
        QFile::remove(QDir(dir).filePath(QString::fromLatin1(name)));
    writeFile(QDir(dir).filePath(QString::fromLatin1(kAccountFileName)), accounts);
    writeFile(QDir(dir).filePath(QString::fromLatin1(kRememberedFileName)), remembered);
    EmptyStore store;
    LoginController login(ProgramEnvironment{dir}, store);
    const LoginBoxes boxes = login.open();
    require(login.accountCount >= 0 && login.accountCount <= LoginController::kAccountSlots, "account count");
    const QList<NumberedEntry> last = readLoginEntries(remembered, QStringLiteral("fuzz"));
    if (last.isEmpty())
        require(boxes.userName.isEmpty() && boxes.password.isEmpty(), "no remembered entry, empty boxes");
    else
        require(boxes.userName == last.last().entry.name && boxes.password == last.last().entry.password,
                "the last remembered entry fills the boxes");
    for (int slot = login.accountCount; slot < LoginController::kAccountSlots; ++slot)
        require(login.accountNames[slot].isEmpty(), "slots without an entry are empty");
    // A user name no slot holds never logs in and never reaches a password hash.
    const LoginOutcome outcome =
        login.attempt(QStringLiteral("\u0001no such user"), QStringLiteral("x"), false);
    require(!outcome.loggedIn && login.currentUser.isEmpty(), "an unknown user does not log in");
    return 0;
}
