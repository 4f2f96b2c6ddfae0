/*
 * Runs the login controller on a temporary program folder with a keyring held in memory and a
 * clock that the tests move by hand, then checks the outcome, the files left on disk and the
 * warnings logged. Most cases write the account files, open a controller as at a program start,
 * attempt a login and, where persistence matters, open a second controller on the same folder and
 * keyring. Helpers under the controller are tested directly as well: password fields, login lines
 * and the table of failed logins. Parameterised suites hold the case tables. The last suite
 * repeats the writing steps on a disk without room, where a file has to keep its old content.
 */
#include "app/logincontroller.h"
#include "login/failedlogins.h"
#include "login/loginfiles.h"
#include "login/passwordhash.h"
#include "model/language.h"
#include "model/textfiles.h"
#include "tests/support/fulldisk.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

using namespace kt;

namespace {

// Tests compare these texts in full, so a change of wording in the program has to be made here
// too. The leading blank of kLoginFailed belongs to the expected text.
const QString kWrongLogin = QStringLiteral("用户名或密码错误!");
const QString kEmptyName = QStringLiteral("用户名不能为空!");
const QString kLoginFailed = QStringLiteral(" 登录失败，请检查您是否有此权限或与系统管理员联系！");
const QString kErrorCaption = QStringLiteral("系统出错提示");

// A keyring in memory that can be switched off, or made to keep its answers to reads (a locked keyring
// waiting for its own password) until answerReads().
class FakeCredentialStore : public CredentialStore {
public:
    // Belongs to the fixture's store and not to a controller, so what one start writes is there
    // for the next start of the same test.
    QHash<QString, QString> passwords;
    // Looked at when a read is answered, not when it is asked for, so switching it off also
    // affects reads that are still waiting.
    bool reachable = true;
    // While false, reads pile up in m_pending and the caller gets no callback until the test calls
    // answerReads().
    bool answering = true;
    // Counts requests, answered or not, so a test can tell "nothing was asked" from "asked, but no
    // answer yet".
    int reads = 0;
    // Counts accepted writes; a write refused because the keyring is unreachable leaves it as it
    // was.
    int writes = 0;

    // Each request goes through the queue, even when it is answered at once, so both modes share
    // one path. With answering true, done has already run by the time this returns;
    // LoginTest::start() depends on that.
    void readPassword(const QString& userName, ReadDone done) override {
        ++reads;
        m_pending.append({userName, std::move(done)});
        if (answering)
            answerReads();
    }

    // Answers the waiting reads in the order they were asked. The state of the keyring at this
    // moment decides the result, and reachability is tested before the lookup: a password that is
    // held still gives Failed while the keyring is off, not Found.
    void answerReads() {
        // The queue is emptied before the first callback runs. A callback that asks for another
        // password then appends to a fresh list instead of the one being walked, and no request is
        // answered twice.
        const auto pending = std::exchange(m_pending, {});
        for (const auto& [userName, done] : pending) {
            if (!reachable)
                done({ReadStatus::Failed, {}, QStringLiteral("no keyring on this desktop")});
            else if (const auto it = passwords.constFind(userName); it != passwords.constEnd())
                done({ReadStatus::Found, *it, {}});
            else
                done({ReadStatus::NotFound, {}, {}});
        }
    }

    // A refusal returns false with the reason in *error and stores nothing. The controller is
    // expected to carry that reason into its notes, which
    // RememberingWithoutAKeyringLogsInAndSaysWhy checks word for word.
    bool writePassword(const QString& userName, const QString& password, QString* error) override {
        if (!reachable) {
            *error = QStringLiteral("no keyring on this desktop");
            return false;
        }
        ++writes;
        // An earlier password of the same name is replaced, so after several writes for one name
        // the last one stays.
        passwords.insert(userName, password);
        return true;
    }

private:
    // User name and callback of each read that has not been answered; the callbacks may outlive
    // the controller that asked.
    QList<std::pair<QString, ReadDone>> m_pending;
};

// The warnings of the login category while it lives.
class LoginWarnings {
public:
    // Clears the shared list before the handler goes in, so that warnings of an earlier object are
    // not counted. A second object created while the first still lives would empty the first one's
    // list; tests that need two put them in separate scopes.
    LoginWarnings() {
        s_messages.clear();
        m_previous = qInstallMessageHandler(&LoginWarnings::handle);
    }
    // Puts the earlier handler back, so that messages of later tests no longer land in s_messages.
    ~LoginWarnings() { qInstallMessageHandler(m_previous); }
    // A copy would restore the handler a second time when destroyed, possibly while the original
    // is still collecting.
    LoginWarnings(const LoginWarnings&) = delete;
    LoginWarnings& operator=(const LoginWarnings&) = delete;

    // Refers to the live list: warnings logged after the call show up through the same reference.
    const QStringList& messages() const { return s_messages; }
    bool contains(const QString& part) const {
        return std::any_of(s_messages.begin(), s_messages.end(),
                           [&](const QString& m) { return m.contains(part); });
    }

private:
    // Static, because Qt takes a plain function pointer as its message handler and passes no
    // object. Messages that do not fit the test below are dropped and not handed on to the
    // previous handler, so other output is silent while an object lives.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg && qstrcmp(context.category, "kt.login") == 0)
            s_messages.append(message);
    }
    // Static for the same reason as handle(); this is where the handler can reach it without an
    // object.
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};

// Uses the program's own formatter, so that an expected file can be compared byte for byte with
// one the controller wrote. Cases about odd spacing, line ends or broken lines spell out their
// bytes instead.
QByteArray entryLine(const QString& name, const QString& password) {
    return formatLoginEntry({name, password});
}

// Each test gets a fresh object, and with it an empty folder, an empty keyring and the clock at
// its starting value. Controllers made by start() refer to the store and the clock here, so they
// must not outlive the test.
class LoginTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString programDir() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Replaces the whole content of the file. The file closes at the end of the function, so the
    // bytes are on disk before a controller opens it. A failed open ends this helper but not the
    // calling test.
    void write(const QString& name, const QByteArray& content) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A missing or unreadable file gives the same empty result as an empty one; where the
    // difference counts, tests ask exists().
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool exists(const QString& name) const { return QFile::exists(path(name)); }

    // A login window opening on the program's folder, as at a new start of the program: the boxes as
    // the window fills them, the password from the keyring when it answers at once. The login reads the
    // virtual clock now.
    std::unique_ptr<LoginController> start(LoginBoxes* boxes = nullptr) {
        // The clock is a lambda over the fixture, so a later "now += ..." moves time for a
        // controller that is already open.
        auto login = std::make_unique<LoginController>(ProgramEnvironment{programDir()}, store,
                                                       [this] { return now; });
        // The callback below holds this local by reference. start() therefore fits a keyring that
        // answers before recallRememberedPassword() returns; a test that sets store.answering to
        // false builds its controller itself.
        LoginBoxes opened = login->open();
        // A password that open() took from the file is kept and the keyring's answer fills an
        // empty box only, so a test sees which of the two sources won.
        login->recallRememberedPassword([&opened](const QString& password) {
            if (opened.password.isEmpty())
                opened.password = password;
        });
        // Both boxes are overwritten, so text that a test put in beforehand has to disappear.
        if (boxes)
            *boxes = opened;
        return login;
    }

    // Every file under the program's folder that holds the text.
    QStringList filesContaining(const QString& text) const {
        // Compares raw bytes with the UTF-8 form of the text. Hidden files are included, so that a
        // clear password left in a temporary file beside the real one is found as well. Files that
        // cannot be opened are passed over.
        QStringList found;
        QDirIterator it(programDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
                found.append(file.fileName());
        }
        return found;
    }

    // Outlives the controllers of a test and so plays the desktop keyring that stays while the
    // program is restarted.
    FakeCredentialStore store;
    // Virtual time since the epoch: 1,000,000 ms is 1970-01-01 00:16:40 UTC, the base of the times
    // written out in the failed-login cases.
    std::chrono::milliseconds now{1'000'000};

private:
    // The folder and all that a test wrote in it are removed together with the fixture.
    QTemporaryDir m_dir;
};

// The first check is fatal because the lines after it read the optional. It ends this helper
// alone; the calling test goes on and is marked as failed.
void expectMessage(const LoginOutcome& outcome, const QString& caption, const QString& text) {
    ASSERT_TRUE(outcome.message.has_value());
    EXPECT_EQ(outcome.message->caption, caption);
    EXPECT_EQ(outcome.message->text, text);
    EXPECT_EQ(outcome.message->icon, Message::Icon::Warning);
}

// ---- Password fields ----

TEST(PasswordHash, NewHashesAreArgon2idWithASaltOfTheirOwn) {
    // One password hashed twice: both strings must accept it, although they differ through their
    // salts. The non-ASCII characters make sure that the text takes the same encoding on the way
    // in and on the check.
    const QString first = hashPassword(QStringLiteral("温度 pw"));
    const QString second = hashPassword(QStringLiteral("温度 pw"));
    EXPECT_TRUE(first.startsWith(QStringLiteral("$argon2id$v=19$")));
    EXPECT_TRUE(isPasswordHash(first));
    EXPECT_NE(first, second);
    EXPECT_TRUE(passwordMatches(first, QStringLiteral("温度 pw")));
    EXPECT_TRUE(passwordMatches(second, QStringLiteral("温度 pw")));
    EXPECT_FALSE(passwordMatches(first, QStringLiteral("温度 PW")));
    // The stored string is not itself a password: whoever reads the hash in login.set cannot type
    // it to get in.
    EXPECT_FALSE(passwordMatches(first, first));
}

// A password field of login.set and whether it must be taken for a hash. A field that is not a
// hash counts as a clear password and is compared as text.
struct FieldFormRow {
    const char* name;
    QString field;
    bool isHash;
};

class PasswordFieldForm : public ::testing::TestWithParam<FieldFormRow> {};

// The field is streamed into the failure text, since the row's name alone does not show the string
// that was judged.
TEST_P(PasswordFieldForm, HashOrClear) {
    EXPECT_EQ(isPasswordHash(GetParam().field), GetParam().isHash) << qPrintable(GetParam().field);
}

// A well-formed string from which other cases are made by swapping one part. No test expects a
// password to match it. QString::replace() changes its object in place, so the cases copy this one
// first.
const QString kArgon2id = QStringLiteral(
    "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$QWJjZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXoxMjM0NTY");

// Most of the refused rows differ from a good string in one respect, so a failure points to one
// rule. The length row adds 40 characters to 97, giving 137, more than the 128 bytes libsodium
// sets aside for such a string. The bcrypt row is a real hash format, but not one this program
// checks, so it counts as clear text.
INSTANTIATE_TEST_SUITE_P(
    Fields, PasswordFieldForm,
    ::testing::Values(
        FieldFormRow{"Argon2idString", kArgon2id, true},
        FieldFormRow{
            "Argon2iString",
            QStringLiteral(
                "$argon2i$v=19$m=32768,t=4,p=1$c2FsdHNhbHRzYWx0c2FsdA$QWJjZGVmZ2hpamtsbW5vcHFyc3R1dg"),
            true},
        FieldFormRow{"Argon2dIsNotSupported",
                     QString(kArgon2id).replace(QStringLiteral("argon2id"), QStringLiteral("argon2d")),
                     false},
        FieldFormRow{"BcryptIsNotSupported",
                     QStringLiteral("$2b$10$N9qo8uLOickgx2ZMRZoMyeIjZAgcfl7p92ldGxad68LJZdL17lhWy"), false},
        FieldFormRow{"HashPartMissing",
                     QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA"), false},
        FieldFormRow{"StrayCharacterInHash", kArgon2id + u'!', false},
        FieldFormRow{"OtherVersion",
                     QString(kArgon2id).replace(QStringLiteral("v=19"), QStringLiteral("v=16")), false},
        FieldFormRow{"TooLongForTheBuffer", kArgon2id + QString(40, u'A'), false},
        FieldFormRow{"ClearPassword", QStringLiteral("Secret"), false},
        FieldFormRow{"Empty", QString(), false}),
    [](const auto& info) { return std::string(info.param.name); });

// No trimming and no folding of case: a trailing blank already makes another password.
TEST(PasswordHash, ClearFieldsCompareExactly) {
    EXPECT_TRUE(passwordMatches(QStringLiteral("Secret"), QStringLiteral("Secret")));
    EXPECT_FALSE(passwordMatches(QStringLiteral("Secret"), QStringLiteral("secret")));
    EXPECT_FALSE(passwordMatches(QStringLiteral("Secret"), QStringLiteral("Secret ")));
    // Since a bcrypt string is not recognised as a hash, it is an ordinary clear password and
    // matches itself, unlike the Argon2 string in the first test.
    const QString bcrypt = QStringLiteral("$2b$10$N9qo8uLOickgx2ZMRZoMyeIjZAgcfl7p92ldGxad68LJZdL17lhWy");
    EXPECT_TRUE(passwordMatches(bcrypt, bcrypt));
}

// m=4194304 asks for 4,194,304 KiB, which is 4 GiB. The field must be refused with a warning
// instead of being computed.
TEST(PasswordHash, HashAskingForTooMuchMemoryNeverMatches) {
    const LoginWarnings warnings;
    const QString greedy = QString(kArgon2id).replace(QStringLiteral("m=65536"), QStringLiteral("m=4194304"));
    // Fatal, because a field taken for clear text would also fail to match "anything" and the test
    // would then prove nothing about the memory.
    ASSERT_TRUE(isPasswordHash(greedy));
    EXPECT_FALSE(passwordMatches(greedy, QStringLiteral("anything")));
    EXPECT_FALSE(warnings.messages().isEmpty());
}

// ---- Lines of the login files ----

struct LineRow {
    const char* name;
    QByteArray line;
    // Empty when the line has to be refused as a whole. A line of two empty fields is different:
    // it gives an entry whose name and password are empty.
    std::optional<LoginEntry> entry;
};

class LoginLine : public ::testing::TestWithParam<LineRow> {};

// Compares the optionals directly, so a refused line and an entry with empty fields do not count
// as equal.
TEST_P(LoginLine, Parses) {
    EXPECT_EQ(parseLoginLine(GetParam().line), GetParam().entry);
}

// The lines carry no line end, as the parser expects them. Blanks outside the quotes go, while
// those inside stay, and a comma inside quotes does not separate: the third row gives "a b" and
// "c, d". A quote cannot occur inside a field at all. The last row holds bytes that are not valid
// UTF-8 and must be refused, not turned into replacement characters.
INSTANTIATE_TEST_SUITE_P(
    Lines, LoginLine,
    ::testing::Values(LineRow{"TwoQuotedFields", R"("Admin","Secret")", LoginEntry{"Admin", "Secret"}},
                      LineRow{"EmptyFields", R"("","")", LoginEntry{}},
                      LineRow{"BlanksAroundFields", "  \"a b\" ,\t\"c, d\" ", LoginEntry{"a b", "c, d"}},
                      LineRow{"ChineseName", "\"\xe6\x93\x8d\xe4\xbd\x9c\xe5\x91\x98\",\"pw\"",
                              LoginEntry{"操作员", "pw"}},
                      LineRow{"OneField", R"("Admin")", std::nullopt},
                      LineRow{"ThreeFields", R"("a","b","c")", std::nullopt},
                      LineRow{"UnquotedField", R"(Admin,"Secret")", std::nullopt},
                      LineRow{"StrayAfterQuote", R"("Admin"x,"Secret")", std::nullopt},
                      LineRow{"StrayAtEnd", R"("Admin","Secret";)", std::nullopt},
                      LineRow{"QuoteInsideField", R"("Ad"min","Secret")", std::nullopt},
                      LineRow{"MissingComma", R"("Admin" "Secret")", std::nullopt},
                      LineRow{"UnclosedQuote", R"("Admin","Secret)", std::nullopt},
                      LineRow{"NotUtf8", "\"\xb2\xd9\xd7\xf7\",\"pw\"", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Opening ----

TEST_F(LoginTest, MissingFilesAreCreatedAndTheFirstAccountIsAskedFor) {
    // Filled on purpose: the boxes must be emptied by the opening, which boxes that start out
    // empty could not show.
    LoginBoxes boxes{QStringLiteral("x"), QStringLiteral("y")};
    const auto login = start(&boxes);
    // The remembered file is created with one empty entry, but login.set is not created. Its
    // absence is what makes the program ask for a first account, so an empty one written here
    // would lock everybody out at the next start.
    EXPECT_EQ(read(kRememberedFileName), QByteArray("\"\",\"\"\r\n"));
    EXPECT_FALSE(exists(kAccountFileName));
    EXPECT_TRUE(login->needsFirstAccount());
    EXPECT_TRUE(boxes.userName.isEmpty());
    EXPECT_TRUE(boxes.password.isEmpty());
    EXPECT_EQ(login->accountCount, 0);
    // With no remembered name there is nothing to look up, and the desktop keyring is not
    // bothered.
    EXPECT_EQ(store.reads, 0);
    // An attempt before the first account exists gets the ordinary refusal, the same as a wrong
    // password.
    const LoginOutcome outcome = login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), false);
    EXPECT_FALSE(outcome.loggedIn);
    expectMessage(outcome, kErrorCaption, kWrongLogin);
}

TEST_F(LoginTest, InitialAccountIsHashedIntoLoginSetAndRemoved) {
    // The clear password contains a blank, and filesContaining() below looks for it in the whole
    // folder, not just in the two account files.
    write(kInitialAccountFileName, "\"admin\",\"s3cret pw\"\r\n");
    const auto login = start();
    EXPECT_FALSE(exists(kInitialAccountFileName));
    EXPECT_FALSE(login->needsFirstAccount());
    const QList<NumberedEntry> entries = readLoginEntries(read(kAccountFileName), kAccountFileName);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].entry.name, QStringLiteral("admin"));
    // The rest of the stored line is free to vary, because the salt is new on each run; the prefix
    // and the login below stand in for an exact comparison.
    EXPECT_TRUE(entries[0].entry.password.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(read(kAccountFileName).endsWith("\"\r\n"));
    EXPECT_TRUE(filesContaining(QStringLiteral("s3cret pw")).isEmpty());
    EXPECT_TRUE(login->attempt(QStringLiteral("admin"), QStringLiteral("s3cret pw"), false).loggedIn);
    EXPECT_EQ(login->currentUser, QStringLiteral("admin"));
}

// The hook gets the name as typed, whether or not an account has it, and the kind of event tells a
// refusal from a login.
TEST_F(LoginTest, EachLoginAndEachRefusalIsHandedToTheAuditWithoutThePassword) {
    write(kAccountFileName, "\"admin\",\"s3cret pw\"\r\n");
    const auto login = start();
    std::vector<std::pair<QString, AuditEvent>> events;
    // Set after start(), so the list holds nothing but the three attempts that follow.
    login->setAuditHook([&](const QString& user, const AuditEvent& e) { events.emplace_back(user, e); });
    EXPECT_FALSE(login->attempt(QStringLiteral("admin"), QStringLiteral("wrong pw"), false).loggedIn);
    now += std::chrono::seconds(2);
    EXPECT_FALSE(login->attempt(QStringLiteral("nobody"), QStringLiteral("s3cret pw"), false).loggedIn);
    // Seven seconds have now passed since admin's refusal, more than its 1 s wait, so the right
    // password is checked and not turned away as too early.
    now += std::chrono::seconds(5);
    EXPECT_TRUE(login->attempt(QStringLiteral("admin"), QStringLiteral("s3cret pw"), false).loggedIn);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].first, QStringLiteral("admin"));
    EXPECT_EQ(events[0].second.kind, audit::kLoginRefused);
    EXPECT_EQ(events[1].first, QStringLiteral("nobody"));
    EXPECT_EQ(events[1].second.kind, audit::kLoginRefused);
    EXPECT_EQ(events[2].first, QStringLiteral("admin"));
    EXPECT_EQ(events[2].second.kind, audit::kLogin);
    // Both typed passwords contain "pw", so one short search finds either of them in any of the
    // three texts of an event.
    for (const auto& [user, e] : events) {
        for (const QString& text : {e.oldValue, e.newValue, e.reason})
            EXPECT_FALSE(text.contains(QStringLiteral("pw"))) << text.toStdString();
    }
}

// An English window shows the refusal in English; the audit trail keeps it in Chinese, as its other entries.
TEST_F(LoginTest, ARefusalIsKeptInChineseWhateverTheWindowSpeaks) {
    write(kAccountFileName, "\"admin\",\"s3cret pw\"\r\n");
    // Installed before the controller is made and kept for the whole test; it looks for the
    // translation beside the test program.
    const InstalledTranslation english(Language::English, QCoreApplication::applicationDirPath());
    // Fatal, since without the translation both texts would be Chinese and the comparison below
    // would say nothing about the audit trail.
    ASSERT_TRUE(english.problems().isEmpty()) << english.problems().join(u' ').toStdString();
    const auto login = start();
    std::vector<AuditEvent> events;
    login->setAuditHook([&](const QString&, const AuditEvent& e) { events.push_back(e); });
    const LoginOutcome wrong = login->attempt(QStringLiteral("admin"), QStringLiteral("wrong pw"), false);
    ASSERT_TRUE(wrong.message);
    // The translated text is looked up and not spelled out, so a better English wording does not
    // break the test; the next check makes sure that it really is a translation.
    EXPECT_EQ(wrong.message->text, QCoreApplication::translate("kt::LoginController", "用户名或密码错误!"));
    EXPECT_NE(wrong.message->text, QStringLiteral("用户名或密码错误!"));
    // No time has passed since the failure, so even the right password meets the 1 s wait. This
    // refusal also goes to the audit, with the text of the wait as its new value.
    const LoginOutcome soon = login->attempt(QStringLiteral("admin"), QStringLiteral("s3cret pw"), false);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].newValue, QStringLiteral("用户名或密码错误!"));
    EXPECT_EQ(events[1].newValue, QStringLiteral("连续登录失败，请 1 秒后再试"));
    EXPECT_FALSE(soon.loggedIn);
}

// A field that is already a hash is copied unchanged. Hashing it again would lock the account,
// because the password typed later would have to be the hash string.
TEST_F(LoginTest, InitialAccountGivenAsHashIsTakenAsItIs) {
    const QString hash = hashPassword(QStringLiteral("pre-hashed"));
    write(kInitialAccountFileName, entryLine(QStringLiteral("admin"), hash));
    const auto login = start();
    EXPECT_EQ(read(kAccountFileName), entryLine(QStringLiteral("admin"), hash));
    EXPECT_FALSE(exists(kInitialAccountFileName));
    EXPECT_TRUE(login->attempt(QStringLiteral("admin"), QStringLiteral("pre-hashed"), false).loggedIn);
}

// An initial account file that cannot give exactly one entry with a name and a password.
struct UnusableInitialRow {
    const char* name;
    QByteArray content;
};

class UnusableInitialAccount : public LoginTest, public ::testing::WithParamInterface<UnusableInitialRow> {};

// Refusing must change nothing: no login.set appears and the file keeps its bytes, so the operator
// can correct it and start again. The warning names the file.
TEST_P(UnusableInitialAccount, IsLeftAloneAndTheFirstAccountIsAskedFor) {
    write(kInitialAccountFileName, GetParam().content);
    const LoginWarnings warnings;
    const auto login = start();
    EXPECT_TRUE(login->needsFirstAccount());
    EXPECT_FALSE(exists(kAccountFileName));
    EXPECT_EQ(read(kInitialAccountFileName), GetParam().content);
    EXPECT_TRUE(warnings.contains(kInitialAccountFileName));
}

// An empty name or password parses well as a line, so those two rows test the account's own rules
// and not the parser. Two sound entries are refused too, instead of the first being picked.
INSTANTIATE_TEST_SUITE_P(Initial, UnusableInitialAccount,
                         ::testing::Values(UnusableInitialRow{"TwoEntries", "\"a\",\"1\"\r\n\"b\",\"2\"\r\n"},
                                           UnusableInitialRow{"EmptyPassword", "\"admin\",\"\"\r\n"},
                                           UnusableInitialRow{"EmptyName", "\"\",\"pw\"\r\n"},
                                           UnusableInitialRow{"NotAnEntry", "admin pw\r\n"},
                                           UnusableInitialRow{"EmptyFile", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// An existing login.set wins. The initial account is not added to it, and its file goes all the
// same, because it holds a clear password that has no further use.
TEST_F(LoginTest, InitialAccountBesideAnExistingLoginSetIsRemovedUnused) {
    const QByteArray accounts = entryLine(QStringLiteral("Admin"), QStringLiteral("Secret"));
    write(kAccountFileName, accounts);
    write(kInitialAccountFileName, "\"intruder\",\"pw\"\r\n");
    const LoginWarnings warnings;
    const auto login = start();
    EXPECT_FALSE(exists(kInitialAccountFileName));
    // Byte for byte: the clear entry of Admin is not hashed at the opening either, as this happens
    // at a login with it.
    EXPECT_EQ(read(kAccountFileName), accounts);
    EXPECT_FALSE(login->attempt(QStringLiteral("intruder"), QStringLiteral("pw"), false).loggedIn);
    EXPECT_TRUE(warnings.contains(kInitialAccountFileName));
}

TEST_F(LoginTest, InitialAccountThatCannotBeSavedHoldsForThisRun) {
    // login.set is a link into a folder that does not exist: it does not exist and cannot be created.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("missing/login.set")), path(kAccountFileName)));
    write(kInitialAccountFileName, "\"admin\",\"pw\"\r\n");
    const LoginWarnings warnings;
    const auto login = start();
    // The account is held in memory, so the program can be used in this run. The initial file
    // stays because it is still the one copy on disk; deleting it would lose the account at the
    // next start.
    EXPECT_FALSE(login->needsFirstAccount());
    EXPECT_TRUE(exists(kInitialAccountFileName));
    EXPECT_TRUE(warnings.contains(QStringLiteral("login.set could not be created")));
    EXPECT_TRUE(login->attempt(QStringLiteral("admin"), QStringLiteral("pw"), false).loggedIn);
}

TEST_F(LoginTest, BadLinesAreSkippedAndReported) {
    write(kAccountFileName, "\"first\",\"1\"\r\n"
                            "only one field\r\n"
                            "\"second\",\"2\",\"extra\"\r\n"
                            "\r\n"
                            "\"third\" ,\"3\"\n"
                            "\"fourth\",\"4\"x\r\n"
                            "\"fifth\",\"5\"");
    const LoginWarnings warnings;
    const auto login = start();
    EXPECT_EQ(login->accountCount, 3);
    EXPECT_EQ(login->accountNames[0], QStringLiteral("first"));
    EXPECT_EQ(login->accountNames[1], QStringLiteral("third"));
    EXPECT_EQ(login->accountNames[2], QStringLiteral("fifth"));
    EXPECT_EQ(login->accountPasswords[2], QStringLiteral("5"));
    // The slot after the last account has to be empty, or a name from a skipped line would have
    // slipped in.
    EXPECT_TRUE(login->accountNames[3].isEmpty());
    EXPECT_EQ(warnings.messages().size(), 3) << qPrintable(warnings.messages().join(u'\n'));
    EXPECT_TRUE(warnings.contains(QStringLiteral("login.set line 2")));
    EXPECT_TRUE(warnings.contains(QStringLiteral("login.set line 3")));
    EXPECT_TRUE(warnings.contains(QStringLiteral("login.set line 6")));
    EXPECT_FALSE(login->attempt(QStringLiteral("second"), QStringLiteral("2"), false).loggedIn);
    now += std::chrono::minutes(1);
    EXPECT_TRUE(login->attempt(QStringLiteral("third"), QStringLiteral("3"), false).loggedIn);
}

TEST_F(LoginTest, UnreadableAccountFileLeavesNoAccount) {
    // A folder in the place of login.set exists but cannot be read as a file, whoever runs the
    // test; taking away permissions would not stop a test run as root.
    ASSERT_TRUE(QDir(programDir()).mkdir(kAccountFileName));
    const LoginWarnings warnings;
    const auto login = start();
    // The file being there is what counts, not whether it can be read. Asking for a first account
    // here would put a new one in place of accounts that are merely unreadable.
    EXPECT_FALSE(login->needsFirstAccount());
    EXPECT_EQ(login->accountCount, 0);
    EXPECT_TRUE(warnings.contains(QStringLiteral("could not be read")));
    expectMessage(login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), false), kErrorCaption,
                  kWrongLogin);
}

TEST_F(LoginTest, ProgramFolderThatCannotBeWrittenStillOpens) {
    // Built by hand because start() takes the folder that exists. The clock argument is left out,
    // so the controller uses its default.
    auto login =
        std::make_unique<LoginController>(ProgramEnvironment{path(QStringLiteral("missing"))}, store);
    const LoginWarnings warnings;
    const LoginBoxes boxes = login->open();
    EXPECT_TRUE(boxes.userName.isEmpty());
    EXPECT_TRUE(login->needsFirstAccount());
    EXPECT_TRUE(warnings.contains(QStringLiteral("startlogin.set")));
    // A first account that cannot be stored must not log in. Otherwise the operator would work
    // under an account that is unknown at the next start.
    const LoginOutcome outcome =
        login->createFirstAccount(QStringLiteral("admin"), QStringLiteral("pw"), QStringLiteral("pw"), false);
    EXPECT_FALSE(outcome.loggedIn);
    expectMessage(outcome, QStringLiteral("提示"), kLoginFailed);
    EXPECT_TRUE(login->currentUser.isEmpty());
}

// ---- The remembered login ----

TEST_F(LoginTest, LastRememberedEntryWithAPasswordFillsBothBoxes) {
    // The last entry counts, not the first, and its clear password comes before the keyring.
    write(kRememberedFileName, "\"\",\"\"\r\n\"old\",\"oldpw\"\r\n\"Admin\",\"Secret\"\r\n");
    // Differs from the password in the file, so the box shows which source was used; the zero
    // reads below confirm that the keyring was not even asked.
    store.passwords.insert(QStringLiteral("Admin"), QStringLiteral("from the keyring"));
    LoginBoxes boxes;
    start(&boxes);
    EXPECT_EQ(boxes.userName, QStringLiteral("Admin"));
    EXPECT_EQ(boxes.password, QStringLiteral("Secret"));
    EXPECT_EQ(store.reads, 0);
}

// State of the keyring at the start, then what the password box and the log must show.
struct RememberedRow {
    const char* name;
    bool reachable;
    // Whether the keyring holds an entry for the name; in the unreachable case it does, and it
    // must not get through.
    bool held;
    QString expectedPassword;
    // A password that is merely absent is a normal state without a warning; a keyring that cannot
    // be asked is reported.
    bool warned;
};

class RememberedPassword : public LoginTest, public ::testing::WithParamInterface<RememberedRow> {};

TEST_P(RememberedPassword, ComesFromTheKeyring) {
    // The empty second field means that the password has to be looked for in the keyring. The user
    // name is filled from the file, whatever the keyring answers.
    write(kRememberedFileName, "\"\",\"\"\r\n\"Admin\",\"\"\r\n");
    store.reachable = GetParam().reachable;
    if (GetParam().held)
        store.passwords.insert(QStringLiteral("Admin"), QStringLiteral("kept in the keyring"));
    const LoginWarnings warnings;
    LoginBoxes boxes;
    start(&boxes);
    EXPECT_EQ(boxes.userName, QStringLiteral("Admin"));
    EXPECT_EQ(boxes.password, GetParam().expectedPassword);
    EXPECT_EQ(!warnings.messages().isEmpty(), GetParam().warned);
}

INSTANTIATE_TEST_SUITE_P(Keyring, RememberedPassword,
                         ::testing::Values(RememberedRow{"HeldInTheKeyring", true, true,
                                                         QStringLiteral("kept in the keyring"), false},
                                           RememberedRow{"NotInTheKeyring", true, false, QString(), false},
                                           RememberedRow{"KeyringUnreachable", false, true, QString(), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginTest, RememberedLoginFillsBothBoxesAtTheNextStartAndNoFileHoldsThePassword) {
    // Stored as a hash from the outset, so that the search for the clear password further down
    // tests the remembering and not the rewriting of login.set.
    write(kAccountFileName, entryLine(QStringLiteral("Admin"), hashPassword(QStringLiteral("Secret pw"))));
    {
        const auto login = start();
        ASSERT_TRUE(login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret pw"), true).loggedIn);
    }
    // The entry is appended after the empty one that the first start created, and its password
    // field stays empty because the password went to the keyring.
    EXPECT_EQ(read(kRememberedFileName), QByteArray("\"\",\"\"\r\n\"Admin\",\"\"\r\n"));
    EXPECT_EQ(store.passwords.value(QStringLiteral("Admin")), QStringLiteral("Secret pw"));
    EXPECT_TRUE(filesContaining(QStringLiteral("Secret pw")).isEmpty());
    LoginBoxes boxes;
    start(&boxes);
    EXPECT_EQ(boxes.userName, QStringLiteral("Admin"));
    EXPECT_EQ(boxes.password, QStringLiteral("Secret pw"));
}

// Startlogin.set and the keyring are what must stay still here; login.set is not compared, since a
// login with a clear entry turns that entry into a hash.
TEST_F(LoginTest, UntickedLoginWritesNothingAndTheLastRememberedLoginStays) {
    write(kAccountFileName, entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")) +
                                entryLine(QStringLiteral("Other"), QStringLiteral("pw")));
    const QByteArray remembered("\"\",\"\"\r\n\"Admin\",\"\"\r\n");
    write(kRememberedFileName, remembered);
    store.passwords.insert(QStringLiteral("Admin"), QStringLiteral("Secret"));
    const auto login = start();
    ASSERT_TRUE(login->attempt(QStringLiteral("Other"), QStringLiteral("pw"), false).loggedIn);
    EXPECT_EQ(read(kRememberedFileName), remembered);
    EXPECT_EQ(store.writes, 0);
    LoginBoxes boxes;
    start(&boxes);
    // The boxes still show Admin, although Other was the last to log in.
    EXPECT_EQ(boxes.userName, QStringLiteral("Admin"));
    EXPECT_EQ(boxes.password, QStringLiteral("Secret"));
}

// With "remember" ticked the attempt does not stop at the first match: each matching slot is
// remembered, hence two lines and two keyring writes for one name. Both clear entries are turned
// into hashes as well.
TEST_F(LoginTest, TwoEqualEntriesLogInAndAreRememberedTwice) {
    write(kAccountFileName, entryLine(QStringLiteral("twin"), QStringLiteral("pw")) +
                                entryLine(QStringLiteral("twin"), QStringLiteral("pw")));
    const auto login = start();
    ASSERT_TRUE(login->attempt(QStringLiteral("twin"), QStringLiteral("pw"), true).loggedIn);
    EXPECT_EQ(read(kRememberedFileName), QByteArray("\"\",\"\"\r\n\"twin\",\"\"\r\n\"twin\",\"\"\r\n"));
    EXPECT_EQ(store.writes, 2);
    const QList<NumberedEntry> entries = readLoginEntries(read(kAccountFileName), kAccountFileName);
    ASSERT_EQ(entries.size(), 2);
    for (const NumberedEntry& e : entries)
        EXPECT_TRUE(passwordMatches(e.entry.password, QStringLiteral("pw")) &&
                    isPasswordHash(e.entry.password));
}

// A keyring that refuses the password does not stop a sound login: it goes ahead, startlogin.set gains no
// entry that would name the login without its password, and the notes say why it was not remembered.
TEST_F(LoginTest, RememberingWithoutAKeyringLogsInAndSaysWhy) {
    write(kAccountFileName, entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")));
    store.reachable = false;
    const auto login = start();
    // Read after start(), because the start creates the file; the login is then compared with that
    // content.
    const QByteArray remembered = read(kRememberedFileName);
    const LoginOutcome outcome = login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), true);
    EXPECT_TRUE(outcome.loggedIn);
    // The login gives no message, since a message goes with a refusal. The reason reaches the
    // operator through notes().
    EXPECT_FALSE(outcome.message);
    EXPECT_EQ(login->currentUser, QStringLiteral("Admin"));
    EXPECT_EQ(read(kRememberedFileName), remembered);
    ASSERT_EQ(login->notes().size(), 1);
    EXPECT_TRUE(login->notes().first().contains(QStringLiteral("登录未被记住")));
    EXPECT_TRUE(login->notes().first().contains(QStringLiteral("no keyring on this desktop")));
    // The note is shown to the operator, so it may carry the keyring's error but not the password
    // that was to be stored.
    EXPECT_FALSE(login->notes().first().contains(QStringLiteral("Secret")));
}

TEST_F(LoginTest, RememberedFileThatCannotBeWrittenFailsTheLogin) {
    write(kAccountFileName, entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")));
    // A folder under this name makes each write of startlogin.set fail, while login.set can still
    // be written.
    ASSERT_TRUE(QDir(programDir()).mkdir(kRememberedFileName));
    const auto login = start();
    const LoginOutcome failed = login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), true);
    EXPECT_FALSE(failed.loggedIn);
    expectMessage(failed, QStringLiteral("提示"), kLoginFailed);
    // The clock has not moved since the failed remembering. That the login goes through shows that
    // such a failure does not count as a wrong password and starts no wait.
    EXPECT_TRUE(login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), false).loggedIn);
}

// ---- The login attempt ----

TEST_F(LoginTest, EmptyUserNameIsRefusedWhateverThePasswordBoxHolds) {
    // Both entries would match an empty name with the two passwords tried below, so the refusal
    // has to come from the rule about the name and not from a missing account.
    write(kAccountFileName, entryLine(QString(), QString()) + entryLine(QString(), QStringLiteral("pw")));
    const auto login = start();
    const QByteArray remembered = read(kRememberedFileName);
    for (const QString& password : {QString(), QStringLiteral("pw")}) {
        const LoginOutcome outcome = login->attempt(QString(), password, true);
        EXPECT_FALSE(outcome.loggedIn);
        expectMessage(outcome, kErrorCaption, kEmptyName);
        EXPECT_TRUE(login->currentUser.isEmpty());
    }
    // The attempts ask to be remembered, so a refusal that came too late would show in this file
    // or in the keyring counter.
    EXPECT_EQ(read(kRememberedFileName), remembered);
    EXPECT_EQ(store.writes, 0);
}

// What is typed into the boxes and whether it must log in, against one clear and one hashed
// account.
struct AttemptRow {
    const char* name;
    QString userName;
    QString password;
    bool loggedIn;
};

// Stands before the case table, which uses it as the typed password.
const QString kHashedUserPassword = QStringLiteral("Hash pw 温");

class LoginAttempt : public LoginTest, public ::testing::WithParamInterface<AttemptRow> {
protected:
    // One hash serves all rows. Argon2 is slow by design, and hashing for each row would add
    // nothing to what is tested.
    static void SetUpTestSuite() { s_hash = hashPassword(kHashedUserPassword); }
    static inline QString s_hash;
};

// A success has no message and sets currentUser; a refusal has the same text for an unknown name
// as for a wrong password, so it does not tell which of the two was wrong.
TEST_P(LoginAttempt, MatchesExactly) {
    write(kAccountFileName, entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")) +
                                entryLine(QStringLiteral("hashed"), s_hash));
    const auto login = start();
    // The case table is built before SetUpTestSuite() has made the hash, so the row holds a marker
    // text that is swapped for the real string here.
    const QString typed = GetParam().password == u"<the stored hash>" ? s_hash : GetParam().password;
    const LoginOutcome outcome = login->attempt(GetParam().userName, typed, false);
    EXPECT_EQ(outcome.loggedIn, GetParam().loggedIn);
    if (GetParam().loggedIn) {
        EXPECT_FALSE(outcome.message.has_value());
        EXPECT_EQ(login->currentUser, GetParam().userName);
    } else {
        expectMessage(outcome, kErrorCaption, kWrongLogin);
        EXPECT_TRUE(login->currentUser.isEmpty());
    }
}

// Names and clear passwords are compared with their case. The row that types the hash makes sure
// that a hashed field is never compared as text, and the last row that the password of one account
// does not open another.
INSTANTIATE_TEST_SUITE_P(
    Rules, LoginAttempt,
    ::testing::Values(
        AttemptRow{"ClearEntryTypedExactly", QStringLiteral("Admin"), QStringLiteral("Secret"), true},
        AttemptRow{"UserNameDiffersInCase", QStringLiteral("admin"), QStringLiteral("Secret"), false},
        AttemptRow{"ClearPasswordDiffersInCase", QStringLiteral("Admin"), QStringLiteral("secret"), false},
        AttemptRow{"ClearPasswordEmpty", QStringLiteral("Admin"), QString(), false},
        AttemptRow{"HashedEntryWithItsPassword", QStringLiteral("hashed"), kHashedUserPassword, true},
        AttemptRow{"HashedEntryWithAnotherPassword", QStringLiteral("hashed"), QStringLiteral("hash pw 温"),
                   false},
        AttemptRow{"HashedEntryWithTheHashTyped", QStringLiteral("hashed"),
                   QStringLiteral("<the stored hash>"), false},
        AttemptRow{"UnknownUser", QStringLiteral("nobody"), QStringLiteral("Secret"), false},
        AttemptRow{"PasswordOfAnotherAccount", QStringLiteral("Admin"), kHashedUserPassword, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty login.set is present, so no first account is asked for, unlike when the file is
// missing.
TEST_F(LoginTest, EmptyAccountFileLetsNobodyIn) {
    write(kAccountFileName, "");
    const auto login = start();
    EXPECT_FALSE(login->needsFirstAccount());
    expectMessage(login->attempt(QStringLiteral("Admin"), QString(), false), kErrorCaption, kWrongLogin);
}

// The slots run from 0 to 100. The test takes both sides of the edge, user101 in the last slot and
// user102 as the first one left out, and user150 as the end of the file.
TEST_F(LoginTest, OnlyTheFirst101EntriesAreRead) {
    QByteArray accounts;
    for (int n = 1; n <= 150; ++n)
        accounts += entryLine(QStringLiteral("user%1").arg(n), QStringLiteral("pw%1").arg(n));
    write(kAccountFileName, accounts);
    const auto login = start();
    EXPECT_EQ(login->accountCount, 101);
    EXPECT_EQ(login->accountNames[100], QStringLiteral("user101"));
    EXPECT_TRUE(login->attempt(QStringLiteral("user1"), QStringLiteral("pw1"), false).loggedIn);
    EXPECT_TRUE(login->attempt(QStringLiteral("user101"), QStringLiteral("pw101"), false).loggedIn);
    for (const int n : {102, 150}) {
        expectMessage(login->attempt(QStringLiteral("user%1").arg(n), QStringLiteral("pw%1").arg(n), false),
                      kErrorCaption, kWrongLogin);
        now += std::chrono::minutes(1);
    }
}

TEST_F(LoginTest, ClearEntryIsRewrittenAsAHashAndEveryOtherLineStays) {
    // The target is index 2. Around it stand the things a careless rewrite would change: a line
    // that does not parse, a lone LF, an empty line, a second bob with another password and a last
    // line without a line end.
    const QList<QByteArray> before{"\"first\",\"one\"\r\n",
                                   "garbage line\r\n",
                                   "\"bob\",\"Bob's pw\"\r\n",
                                   "\"lf only\",\"x\"\n",
                                   "\r\n",
                                   "\"bob\",\"other\"\r\n",
                                   "\"last\",\"no line end\""};
    write(kAccountFileName, before.join());
    {
        const auto login = start();
        ASSERT_TRUE(login->attempt(QStringLiteral("bob"), QStringLiteral("Bob's pw"), false).loggedIn);
        // Slot 1 although bob stands at index 2, since the garbage line takes no slot. The copy in
        // memory is replaced too, so it agrees with the file.
        EXPECT_TRUE(isPasswordHash(login->accountPasswords[1]));
    }
    const QList<QByteArray> after = splitLines(read(kAccountFileName));
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        // All but the rewritten line must be equal in their bytes, line ends included. The second
        // bob stays clear, because his password was not the one typed.
        if (i != 2) {
            EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
        }
    }
    EXPECT_TRUE(after[2].endsWith("\r\n"));
    // The parser takes a line without its end, so the terminator comes off first.
    const auto rewritten = parseLoginLine(withoutTerminator(after[2]));
    ASSERT_TRUE(rewritten.has_value());
    EXPECT_EQ(rewritten->name, QStringLiteral("bob"));
    EXPECT_TRUE(isPasswordHash(rewritten->password));
    EXPECT_TRUE(filesContaining(QStringLiteral("Bob's pw")).isEmpty());

    // Logging in with an entry that is already hashed must leave the file alone; hashing anew
    // would change it through the new salt.
    const QByteArray hashedFile = read(kAccountFileName);
    const auto login = start();
    EXPECT_TRUE(login->attempt(QStringLiteral("bob"), QStringLiteral("Bob's pw"), false).loggedIn);
    EXPECT_EQ(read(kAccountFileName), hashedFile);
}

// The accounts in memory decide the login, so Admin still gets in. The file, however, now belongs
// to somebody's edit, and writing the old content back with a new hash would undo it.
TEST_F(LoginTest, AccountFileChangedSinceOpeningIsNotRewritten) {
    write(kAccountFileName, entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")));
    const auto login = start();
    const QByteArray edited = entryLine(QStringLiteral("Someone"), QStringLiteral("else"));
    write(kAccountFileName, edited);
    // Created after the start, so that it holds the warnings of the attempt alone.
    const LoginWarnings warnings;
    EXPECT_TRUE(login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), false).loggedIn);
    EXPECT_EQ(read(kAccountFileName), edited);
    EXPECT_TRUE(warnings.contains(QStringLiteral("changed since it was read")));
}

// ---- The first account ----

struct FirstAccountRow {
    const char* name;
    QString userName;
    QString password;
    // The second entry of the password; it has to equal the first, case included.
    QString repeated;
    QString message;
};

class FirstAccountRefused : public LoginTest, public ::testing::WithParamInterface<FirstAccountRow> {};

// After a refusal the controller must stand where it stood: no file, and the first account still
// asked for, so that the operator can correct the input and try again.
TEST_P(FirstAccountRefused, WritesNothing) {
    const auto login = start();
    ASSERT_TRUE(login->needsFirstAccount());
    const LoginOutcome outcome =
        login->createFirstAccount(GetParam().userName, GetParam().password, GetParam().repeated, false);
    EXPECT_FALSE(outcome.loggedIn);
    expectMessage(outcome, kErrorCaption, GetParam().message);
    EXPECT_FALSE(exists(kAccountFileName));
    EXPECT_TRUE(login->needsFirstAccount());
}

// A quote in the name is refused because the quoted fields of login.set have no way to hold one.
// The row with the empty password repeats it correctly, so the refusal cannot come from the
// comparison of the two.
INSTANTIATE_TEST_SUITE_P(
    Refusals, FirstAccountRefused,
    ::testing::Values(
        FirstAccountRow{"EmptyName", QString(), QStringLiteral("pw"), QStringLiteral("pw"), kEmptyName},
        FirstAccountRow{"QuoteInName", QStringLiteral("ad\"min"), QStringLiteral("pw"), QStringLiteral("pw"),
                        QStringLiteral("The user name must not contain double quotes or line breaks.")},
        FirstAccountRow{"EmptyPassword", QStringLiteral("admin"), QString(), QString(),
                        QStringLiteral("The password must not be empty.")},
        FirstAccountRow{"PasswordsDiffer", QStringLiteral("admin"), QStringLiteral("pw"),
                        QStringLiteral("pW"), QStringLiteral("The two passwords do not match.")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginTest, FirstAccountIsStoredHashedAndLogsIn) {
    const auto login = start();
    ASSERT_TRUE(login->needsFirstAccount());
    // Quotes are allowed in a password, unlike in a name: what goes into the file is the hash, and
    // the clear text goes to the keyring.
    const QString password = QStringLiteral("pw with \"quotes\"");
    const LoginOutcome outcome = login->createFirstAccount(QStringLiteral("admin"), password, password, true);
    EXPECT_TRUE(outcome.loggedIn);
    EXPECT_FALSE(login->needsFirstAccount());
    EXPECT_EQ(login->currentUser, QStringLiteral("admin"));
    const QList<NumberedEntry> entries = readLoginEntries(read(kAccountFileName), kAccountFileName);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].entry.name, QStringLiteral("admin"));
    EXPECT_TRUE(passwordMatches(entries[0].entry.password, password) &&
                isPasswordHash(entries[0].entry.password));
    EXPECT_EQ(store.passwords.value(QStringLiteral("admin")), password);
    EXPECT_TRUE(filesContaining(password).isEmpty());

    // A new controller has to find the account in the file, which shows that it was stored and not
    // just held in memory.
    const auto next = start();
    EXPECT_FALSE(next->needsFirstAccount());
    EXPECT_TRUE(next->attempt(QStringLiteral("admin"), password, false).loggedIn);
}

} // namespace

namespace {

// The permission bits of a file. A failed stat() gives 0, so a missing file cannot pass for one
// with mode 0600.
mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// ---- Bounded hashes and the work of an attempt ----

struct BoundRow {
    const char* name;
    // Text put in place of the parameter part of kArgon2id; m is the memory in KiB, t the number
    // of passes and p the number of lanes.
    const char* parameters;
    quint64 work; // 0: beyond the bounds, never checked
};

class HashBound : public ::testing::TestWithParam<BoundRow> {};

// A hash beyond the bounds still has the form of a hash. It must therefore fail with a warning and
// not fall back to a comparison as clear text.
TEST_P(HashBound, OnlyHashesWithinTheBoundsAreChecked) {
    const QString field = QString(kArgon2id).replace(QStringLiteral("m=65536,t=2,p=1"),
                                                     QString::fromLatin1(GetParam().parameters));
    ASSERT_TRUE(isPasswordHash(field));
    // The work is memory times passes: m=65536 with t=2 gives 131072.
    EXPECT_EQ(hashWorkOf(field), GetParam().work);
    if (GetParam().work == 0) {
        const LoginWarnings warnings;
        const PasswordCheck check = checkPassword(field, QStringLiteral("anything"));
        EXPECT_FALSE(check.matches);
        EXPECT_EQ(check.hashWork, 0u);
        EXPECT_TRUE(warnings.contains(QStringLiteral("beyond the bounds")));
    }
}

// Each bound is tested at its edge and one step past it: 262144 KiB, which is 256 MiB, against
// 262145, and 4 passes against 5. Both bounds together are still allowed, with a work of 1048576.
// Two lanes are refused however small the rest is. The ten-digit memory does not fit into 32 bits
// and must still give 0.
INSTANTIATE_TEST_SUITE_P(Bounds, HashBound,
                         ::testing::Values(BoundRow{"WhatTheProgramWrites", "m=65536,t=2,p=1", 65536u * 2},
                                           BoundRow{"MemoryAtTheBound", "m=262144,t=1,p=1", 262144u},
                                           BoundRow{"PassesAtTheBound", "m=1024,t=4,p=1", 4096u},
                                           BoundRow{"BothAtTheBound", "m=262144,t=4,p=1", 262144u * 4},
                                           BoundRow{"OneKiBTooMuch", "m=262145,t=1,p=1", 0},
                                           BoundRow{"OnePassTooMany", "m=1024,t=5,p=1", 0},
                                           BoundRow{"TwoLanes", "m=1024,t=1,p=2", 0},
                                           BoundRow{"OneGiBEightPasses", "m=1048576,t=8,p=1", 0},
                                           BoundRow{"TenDigitMemory", "m=9999999999,t=1,p=1", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A string of the right form whose salt libsodium cannot decode would be refused at once; it costs no
// work, so that the attempt does the work of an unknown name instead (no faster answer for the name).
TEST(PasswordHash, UndecodableHashCostsNoWork) {
    const LoginWarnings warnings;
    // The salt is a single base64 character, which carries 6 bits and so cannot make up one byte.
    // The form is right, but decoding fails.
    const QString field =
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$A$QWJjZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXoxMjM0NTY");
    ASSERT_TRUE(isPasswordHash(field));
    const PasswordCheck check = checkPassword(field, QStringLiteral("x"));
    EXPECT_FALSE(check.matches);
    EXPECT_EQ(check.hashWork, 0u);
    EXPECT_TRUE(warnings.contains(QStringLiteral("cannot be decoded")));
    // The counterpart: a hash that can be checked reports its full work, so the zero above comes
    // from the bad salt.
    const QString written = hashPassword(QStringLiteral("x"));
    EXPECT_EQ(checkPassword(written, QStringLiteral("x")).hashWork, hashWorkOf(written));
}

// If an unknown name were answered faster than a known one, the time alone would tell which names
// have an account.
TEST(PasswordHash, AnUnknownNameCostsTheWorkOfAWrittenEntry) {
    const QString written = hashPassword(QStringLiteral("pw"));
    EXPECT_EQ(checkAgainstNoAccount(QStringLiteral("pw")), hashWorkOf(written));
    // Without this, two zeros would satisfy the comparison above.
    EXPECT_GT(hashWorkOf(written), 0u);
}

// Many costly entries for one name: a wrong password checks no more than one attempt's work; the right
// one stops at its slot when the login is not to be remembered.
TEST_F(LoginTest, CostlyEntriesOfOneNameAreCheckedWithinABoundedWork) {
    const QString hash = hashPassword(QStringLiteral("right"));
    QByteArray accounts;
    // One hundred entries stay below the 101 that are read, so it is the limit on work that
    // applies here and not the limit on slots.
    for (int n = 0; n < 100; ++n)
        accounts += entryLine(QStringLiteral("many"), hash);
    write(kAccountFileName, accounts);
    const auto login = start();
    {
        const LoginWarnings warnings;
        EXPECT_FALSE(login->attempt(QStringLiteral("many"), QStringLiteral("wrong"), false).loggedIn);
        // The warning is the sign that the attempt gave up before the last entry; each of the
        // hundred would have cost a full hash.
        EXPECT_TRUE(warnings.contains(QStringLiteral("than one attempt checks")));
    }
    // Takes the name past the wait that the wrong password started.
    now += std::chrono::minutes(1);
    {
        const LoginWarnings warnings;
        EXPECT_TRUE(login->attempt(QStringLiteral("many"), QStringLiteral("right"), false).loggedIn);
        EXPECT_FALSE(warnings.contains(QStringLiteral("than one attempt checks")));
    }
}

// ---- The wait after failed attempts, in virtual time ----

TEST_F(LoginTest, FailedAttemptsInARowMakeTheNextOneWaitLonger) {
    write(kAccountFileName, entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")));
    const auto login = start();
    using std::chrono::milliseconds;
    // The wait doubles from 1 s up to 16 s; the next step would be 32 s and is held at 30 s, where
    // it stays.
    const QList<milliseconds> waits{milliseconds(1000), milliseconds(2000),  milliseconds(4000),
                                    milliseconds(8000), milliseconds(16000), milliseconds(30000),
                                    milliseconds(30000)};
    for (const milliseconds wait : waits) {
        const LoginOutcome wrong = login->attempt(QStringLiteral("Admin"), QStringLiteral("secret"), false);
        expectMessage(wrong, kErrorCaption, kWrongLogin);
        EXPECT_EQ(wrong.retryAfter, wait);
        // Even the right password is refused before the wait is over, and nothing is checked.
        now += wait - milliseconds(1);
        // One millisecond before the end of the wait. An early attempt does not count as another
        // failure: the next round still expects the next step of the list and not the one after
        // it.
        const LoginOutcome early = login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), false);
        EXPECT_FALSE(early.loggedIn);
        ASSERT_TRUE(early.message.has_value());
        // The text rounds up to whole seconds, so 1 ms is announced as 1 second and not as 0,
        // while retryAfter keeps the exact rest.
        EXPECT_EQ(early.message->text, QStringLiteral("连续登录失败，请 1 秒后再试"));
        EXPECT_EQ(early.retryAfter, milliseconds(1));
        EXPECT_TRUE(login->currentUser.isEmpty());
        // The wait is now over to the millisecond, and an attempt at just this moment is checked
        // again.
        now += milliseconds(1);
    }
    EXPECT_TRUE(login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), false).loggedIn);
    // A success ends the row.
    EXPECT_EQ(login->attempt(QStringLiteral("Admin"), QStringLiteral("x"), false).retryAfter,
              milliseconds(1000));
}

// An empty name is refused before any account is looked at, so it neither starts a wait nor
// lengthens one. The clock stands still during the test, so a wait would show at once.
TEST_F(LoginTest, AnEmptyNameIsNoFailedAttempt) {
    write(kAccountFileName, entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")));
    const auto login = start();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(login->attempt(QString(), QStringLiteral("x"), false).retryAfter,
                  std::chrono::milliseconds(0));
    EXPECT_TRUE(login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), false).loggedIn);
}

// ---- Failed attempts kept across starts ----

TEST_F(LoginTest, TheRowOfFailedAttemptsGoesOnAfterARestart) {
    write(kAccountFileName, entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")));
    using std::chrono::milliseconds;
    {
        const auto login = start();
        // Three failures, with the clock moved by 1 s and 2 s in between but not after the third.
        // Its 4 s wait is thus still complete when this controller goes.
        for (const milliseconds wait : {milliseconds(1000), milliseconds(2000), milliseconds(4000)}) {
            EXPECT_EQ(login->attempt(QStringLiteral("Admin"), QStringLiteral("x"), false).retryAfter, wait);
            if (wait < milliseconds(4000))
                now += wait;
        }
    }
    // The file lists the names that were tried and is kept for its owner alone, like the account
    // files.
    EXPECT_EQ(modeOf(path(QString::fromLatin1(kFailedLoginsFileName))), 0600u);
    // 1.5 s after the third failure a new start still holds the rest of its 4 s, for that name alone.
    now += milliseconds(1500);
    {
        const auto login = start();
        const LoginOutcome early = login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), false);
        EXPECT_FALSE(early.loggedIn);
        ASSERT_TRUE(early.message.has_value());
        // Of the 4000 ms, 1500 are over and 2500 are left, announced as 3 seconds after rounding
        // up.
        EXPECT_EQ(early.message->text, QStringLiteral("连续登录失败，请 3 秒后再试"));
        EXPECT_EQ(early.retryAfter, milliseconds(2500));
        // Guest has a row of its own and starts at 1 s, although Admin is in the middle of a wait.
        EXPECT_EQ(login->attempt(QStringLiteral("Guest"), QStringLiteral("x"), false).retryAfter,
                  milliseconds(1000));
        now += milliseconds(2500);
        // The fourth failure of Admin: the count from the file goes on, so the delay is 8 s and
        // not 1 s as in a new row.
        EXPECT_EQ(login->attempt(QStringLiteral("Admin"), QStringLiteral("x"), false).retryAfter,
                  milliseconds(8000));
    }
    // A clock set back an hour does not make the wait longer than its delay.
    now -= std::chrono::hours(1);
    {
        // Admin's last failure now lies an hour in the future. Taken literally, the rest would be
        // an hour and 8 s; it is limited to the 8 s of the delay itself.
        const auto login = start();
        EXPECT_EQ(login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), false).retryAfter,
                  milliseconds(8000));
        // Eight seconds of the set-back clock end the wait, although that clock is still almost an
        // hour short of the recorded failure.
        now += milliseconds(8000);
        EXPECT_TRUE(login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), false).loggedIn);
    }
    // The success ends the row for good; the other name's row stays.
    const QByteArray kept = read(QString::fromLatin1(kFailedLoginsFileName));
    // Read after the controller is gone: the row is removed from the file and not just from
    // memory. Guest keeps a count of 1.
    EXPECT_FALSE(kept.contains("\"Admin\"")) << kept.constData();
    EXPECT_TRUE(kept.contains("\"Guest\",\"1,")) << kept.constData();
    EXPECT_EQ(start()->attempt(QStringLiteral("Admin"), QStringLiteral("x"), false).retryAfter,
              milliseconds(1000));
}

TEST_F(LoginTest, AFailedLoginsFileIsReadLineByLine) {
    write(kAccountFileName, entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")));
    // now is 1970-01-01 00:16:40 UTC; Admin's fifth failure came 10 s before: 6 s of its 16 s remain.
    write(QString::fromLatin1(kFailedLoginsFileName), "garbage\r\n"
                                                      "\"Guest\",\"x,1970-01-01T00:16:30.000Z\"\r\n"
                                                      "\"Ops\",\"0,1970-01-01T00:16:30.000Z\"\r\n"
                                                      "\"Eve\",\"3,yesterday\"\r\n"
                                                      "\"Admin\",\"5,1970-01-01T00:16:30.000Z\"\r\n");
    const LoginWarnings warnings;
    const auto login = start();
    using std::chrono::milliseconds;
    // The right password, refused because of the time left over from the file. The good line
    // counts although four bad ones stand before it.
    EXPECT_EQ(login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), false).retryAfter,
              milliseconds(6000));
    // A count that is no number, a count of zero and a time that cannot be read each void their
    // line. These names therefore start anew with the 1 s of a first failure.
    for (const char* name : {"Guest", "Ops", "Eve"})
        EXPECT_EQ(login->attempt(QString::fromLatin1(name), QStringLiteral("x"), false).retryAfter,
                  milliseconds(1000))
            << name;
    EXPECT_TRUE(warnings.contains(QStringLiteral("not a count and a time")));
}

TEST(FailedLoginsFile, KeepsTheLatestNamesAndLeavesOutUnwritableOnes) {
    FailedLoginTable table;
    // The times rise by one second per name, from user000 as the oldest to user249 as the latest,
    // and the names are padded with zeros to three digits.
    for (int i = 0; i < 250; ++i)
        table.insert(QStringLiteral("user%1").arg(i, 3, 10, QLatin1Char('0')), {2, 1'000'000 + i * 1000});
    // The latest entry of all, but a name with quotes cannot be written as a quoted field. It must
    // not use up a place either, or user050 would drop out.
    table.insert(QStringLiteral("say \"hi\""), {1, 2'000'000});
    const QByteArray text = failedLoginsText(table);
    EXPECT_EQ(text.count("\r\n"), kMaxFailedLoginNames);
    EXPECT_FALSE(text.contains("user049"));
    // 250 names less the 50 oldest, user000 to user049, leave 200. user050 has the time 1,000,000
    // + 50 * 1000 = 1,050,000 ms, which is 17 min 30 s after the epoch.
    EXPECT_TRUE(text.startsWith("\"user050\",\"2,1970-01-01T00:17:30.000Z\"\r\n"))
        << text.left(60).constData();
    EXPECT_FALSE(text.contains("hi"));
    const FailedLoginTable back = parseFailedLogins(text);
    EXPECT_EQ(back.size(), kMaxFailedLoginNames);
    // 1,000,000 + 249 * 1000 = 1,249,000 ms: the count and the time come back from the text
    // exactly as they went in.
    EXPECT_EQ(back.value(QStringLiteral("user249")), (FailedLogins{2, 1'249'000}));
}

// ---- The keyring ----

TEST_F(LoginTest, KeyringThatDoesNotAnswerDelaysNothing) {
    write(kRememberedFileName, "\"\",\"\"\r\n\"Admin\",\"\"\r\n");
    write(kAccountFileName, entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")));
    store.passwords.insert(QStringLiteral("Admin"), QStringLiteral("Secret"));
    store.answering = false;
    // Made here and not by start(), whose callback refers to a local that would be gone by the
    // time the held-back answer arrives.
    auto login =
        std::make_unique<LoginController>(ProgramEnvironment{programDir()}, store, [this] { return now; });
    const LoginBoxes boxes = login->open();
    EXPECT_EQ(boxes.userName, QStringLiteral("Admin"));
    EXPECT_TRUE(boxes.password.isEmpty());
    // Declared in the test itself, so that it is still there when the answer comes after the
    // controller has been destroyed.
    QString filled;
    login->recallRememberedPassword([&](const QString& password) { filled = password; });
    // The question went out once and the call returned without an answer; the window can be used
    // meanwhile.
    EXPECT_EQ(store.reads, 1);
    EXPECT_TRUE(filled.isEmpty());
    // The operator types the password meanwhile and logs in.
    EXPECT_TRUE(login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), true).loggedIn);
    // The controller goes while its read still waits in the store. The answer below must then run
    // through what the callback holds itself and not through the controller.
    login.reset();
    store.answerReads(); // an answer after the login window is gone reaches nothing that is gone
    EXPECT_EQ(filled, QStringLiteral("Secret"));
}

// Leaving "Remember" unticked removes nothing: the remembered login, password included, stays in force.
TEST_F(LoginTest, UntickedLoginOfTheRememberedUserKeepsItsPassword) {
    write(kAccountFileName, entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")));
    // No empty entry in front this time. The file is compared byte for byte further down, so an
    // appended line or a rewrite would show.
    write(kRememberedFileName, "\"Admin\",\"\"\r\n");
    store.passwords.insert(QStringLiteral("Admin"), QStringLiteral("Secret"));
    {
        const auto login = start();
        ASSERT_TRUE(login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), false).loggedIn);
    }
    EXPECT_EQ(store.passwords.value(QStringLiteral("Admin")), QStringLiteral("Secret"));
    EXPECT_EQ(store.writes, 0);
    EXPECT_EQ(read(kRememberedFileName), QByteArray("\"Admin\",\"\"\r\n"));
    LoginBoxes boxes;
    // The next start still gets the password, which has come from the keyring, as the file holds
    // an empty field.
    start(&boxes);
    EXPECT_EQ(boxes.userName, QStringLiteral("Admin"));
    EXPECT_EQ(boxes.password, QStringLiteral("Secret"));
}

// Remembering rewrites startlogin.set: every entry stays, the passwords older entries carry in clear go to
// the keyring (the last one per name) and leave the file.
TEST_F(LoginTest, RememberingMovesClearPasswordsOfOlderEntriesToTheKeyring) {
    write(kAccountFileName, entryLine(QStringLiteral("Other"), QStringLiteral("pw")));
    // A byte order mark, a line that is no entry, one name twice, an old password of the user who
    // is about to log in, and a last line without an end.
    write(kRememberedFileName, "\xEF\xBB\xBF\"old\",\"first old pw\"\r\n"
                               "not an entry\r\n"
                               "\"old\",\"second old pw\"\r\n"
                               "\"Other\",\"stale pw\"\r\n"
                               "\"Admin\",\"Admin pw\"");
    const auto login = start();
    ASSERT_TRUE(login->attempt(QStringLiteral("Other"), QStringLiteral("pw"), true).loggedIn);
    // The order and the invalid line stay, and only the password fields are emptied. The last line
    // gets a line end first, since the new entry would otherwise run into it.
    EXPECT_EQ(read(kRememberedFileName), QByteArray("\xEF\xBB\xBF\"old\",\"\"\r\n"
                                                    "not an entry\r\n"
                                                    "\"old\",\"\"\r\n"
                                                    "\"Other\",\"\"\r\n"
                                                    "\"Admin\",\"\"\r\n"
                                                    "\"Other\",\"\"\r\n"));
    EXPECT_EQ(store.passwords.value(QStringLiteral("old")), QStringLiteral("second old pw"));
    EXPECT_EQ(store.passwords.value(QStringLiteral("Admin")), QStringLiteral("Admin pw"));
    // Two passwords compete for this name: the old one from the file and the one just used. The
    // one that logged in has to win, or the next start would fill in a wrong password.
    EXPECT_EQ(store.passwords.value(QStringLiteral("Other")), QStringLiteral("pw"));
    for (const char* secret : {"first old pw", "second old pw", "stale pw", "Admin pw"})
        EXPECT_TRUE(filesContaining(QString::fromLatin1(secret)).isEmpty()) << secret;
}

// ---- The account files on disk ----

TEST_F(LoginTest, AccountFilesAreForTheirOwnerOnly) {
    write(kInitialAccountFileName, "\"admin\",\"pw\"\r\n");
    const auto login = start();
    // Both files were created by this start, one from the initial account and one as the empty
    // remembered file.
    for (const QString name : {kAccountFileName, kRememberedFileName})
        EXPECT_EQ(modeOf(path(name)), 0600u) << qPrintable(name);
    ASSERT_TRUE(login->attempt(QStringLiteral("admin"), QStringLiteral("pw"), true).loggedIn);
    // Checked again because remembering rewrites the file, and a rewrite that made a new file
    // could bring back wider permissions.
    EXPECT_EQ(modeOf(path(kRememberedFileName)), 0600u);
}

TEST_F(LoginTest, AccountFilesReadableByOthersAreMadeTheOwnersOnly) {
    write(kAccountFileName, entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")));
    write(kRememberedFileName, "\"Admin\",\"Secret\"\r\n");
    // Mode 0644, the usual result of copying a file or saving it in an editor.
    const QFile::Permissions readableByAll =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    for (const QString name : {kAccountFileName, kRememberedFileName})
        ASSERT_TRUE(QFile::setPermissions(path(name), readableByAll));
    // Opening alone has to tighten the permissions; nobody logs in, and the controller is
    // destroyed at once.
    start();
    for (const QString name : {kAccountFileName, kRememberedFileName})
        EXPECT_EQ(modeOf(path(name)), 0600u) << qPrintable(name);
}

// The same two accounts with differing line ends, with or without a byte order mark.
struct LineEndRow {
    const char* name;
    QByteArray content;
};

class AccountFileForm : public LoginTest, public ::testing::WithParamInterface<LineEndRow> {};

// Every account is read, the first one too, whatever the line ends and with a byte order mark; a rewrite
// keeps the mark and the other lines as they were.
TEST_P(AccountFileForm, EveryAccountIsRead) {
    write(kAccountFileName, GetParam().content);
    const auto login = start();
    EXPECT_EQ(login->accountCount, 2);
    // No note means that no line was skipped. A mark that stuck to the first name or a CR that was
    // not taken for a line end would show up here.
    EXPECT_TRUE(login->notes().isEmpty()) << qPrintable(login->notes().join(u'\n'));
    ASSERT_TRUE(login->attempt(QStringLiteral("first"), QStringLiteral("1"), false).loggedIn);
    // The first login has already rewritten the file. The controller must know its own rewrite
    // from a change by others, or this second entry would stay clear; the check of slot 1 at the
    // next start covers that.
    EXPECT_TRUE(login->attempt(QStringLiteral("second"), QStringLiteral("2"), false).loggedIn);
    const QByteArray rewritten = read(kAccountFileName);
    // Holds in both directions: a mark is neither lost nor added.
    EXPECT_EQ(rewritten.startsWith("\xEF\xBB\xBF"), GetParam().content.startsWith("\xEF\xBB\xBF"));
    const auto next = start();
    EXPECT_TRUE(isPasswordHash(next->accountPasswords[0]));
    EXPECT_TRUE(isPasswordHash(next->accountPasswords[1]));
    EXPECT_TRUE(next->attempt(QStringLiteral("first"), QStringLiteral("1"), false).loggedIn);
}

// The third row has no end on its last line, so the single CR in the middle is all that separates
// the two accounts.
INSTANTIATE_TEST_SUITE_P(
    Forms, AccountFileForm,
    ::testing::Values(LineEndRow{"ByteOrderMarkCrLf", "\xEF\xBB\xBF\"first\",\"1\"\r\n\"second\",\"2\"\r\n"},
                      LineEndRow{"CrOnly", "\"first\",\"1\"\r\"second\",\"2\"\r"},
                      LineEndRow{"ByteOrderMarkCrOnly", "\xEF\xBB\xBF\"first\",\"1\"\r\"second\",\"2\""},
                      LineEndRow{"LfOnly", "\"first\",\"1\"\n\"second\",\"2\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unless CR counts as a line end, the whole file is one line that does not parse and both boxes
// stay empty.
TEST_F(LoginTest, RememberedFileWithAByteOrderMarkAndCrOnlyFillsTheBoxes) {
    write(kRememberedFileName, "\xEF\xBB\xBF\"\",\"\"\r\"Admin\",\"Secret\"\r");
    LoginBoxes boxes;
    start(&boxes);
    EXPECT_EQ(boxes.userName, QStringLiteral("Admin"));
    EXPECT_EQ(boxes.password, QStringLiteral("Secret"));
}

TEST_F(LoginTest, SkippedLinesAreNoted) {
    write(kAccountFileName, "\"first\",\"1\"\r\ngarbage\r\n\"x\"\r\n");
    const auto login = start();
    ASSERT_EQ(login->notes().size(), 1);
    // One note lists the skipped lines together, by their numbers in the file counted from 1.
    EXPECT_EQ(login->notes()[0], QStringLiteral("login.set 第 2, 3 行无效，已跳过"));
}

struct RefusedRow {
    const char* name;
    // Any kind other than "fifo" gives the oversized file.
    const char* kind; // "fifo", "big"
};

class RefusedAccountFile : public LoginTest, public ::testing::WithParamInterface<RefusedRow> {};

// A FIFO or an oversized file in place of login.set: refused at once and named; nobody logs in, the first
// account is not asked for since login.set is there.
TEST_P(RefusedAccountFile, IsNamedAndNotRead) {
    // Opening a FIFO for reading normally blocks until somebody writes to it, so a program that
    // just opened it would hang at the start and this test would not end.
    if (qstrcmp(GetParam().kind, "fifo") == 0)
        ASSERT_EQ(::mkfifo(QFile::encodeName(path(kAccountFileName)).constData(), 0600), 0);
    else
        write(kAccountFileName, entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")) +
                                    QByteArray(2 * 1024 * 1024, ' '));
    const LoginWarnings warnings;
    const auto login = start();
    // The oversized file begins with a valid entry for Admin. A count of 0 therefore shows that
    // the file was refused as a whole and not read up to a limit.
    EXPECT_EQ(login->accountCount, 0);
    EXPECT_FALSE(login->needsFirstAccount());
    ASSERT_EQ(login->notes().size(), 1);
    // The note gives the full path, so the operator knows which file to look at.
    EXPECT_TRUE(login->notes()[0].contains(path(kAccountFileName))) << qPrintable(login->notes()[0]);
    EXPECT_FALSE(login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), false).loggedIn);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedAccountFile,
                         ::testing::Values(RefusedRow{"Fifo", "fifo"}, RefusedRow{"TwoMiB", "big"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A full disk under every login file the program writes ----

class LoginOnFullDisk : public ::testing::TestWithParam<bool> {
protected:
    // The folder has to exist before the disk is set up on it, which is why disk is an optional
    // filled here and not a plain member.
    void SetUp() override {
        ASSERT_TRUE(m_base.isValid());
        folder = m_base.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkdir(folder));
        disk.emplace(folder, GetParam());
        // One of the two kinds needs the right to mount; without it the case is skipped and not
        // failed, and the other kind can still run.
        if (!disk->usable())
            GTEST_SKIP() << "no tmpfs: the test may not mount one";
    }
    // The disk has to go before the folder under it. Members are destroyed in reverse order,
    // m_base first, so leaving this to the destructors would delete the folder while the disk is
    // still in place.
    void TearDown() override { disk.reset(); }

    QString path(const QString& name) const { return QDir(folder).filePath(name); }
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QString& name, const QByteArray& content) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Opens a controller with the default clock and without asking the keyring, as these tests
    // look at files and not at waits or filled boxes.
    std::unique_ptr<LoginController> start() {
        auto login = std::make_unique<LoginController>(ProgramEnvironment{folder}, store);
        login->open();
        return login;
    }
    // Everything in the folder except the file named "filler", hidden files included, so that a
    // half-written temporary file is noticed. Sorted, so that it can be compared with a fixed
    // list.
    QStringList leftOver() const {
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral("filler"));
        files.sort();
        return files;
    }

    // The folder that the disk covers; the paths of the tests start here and not at m_base.
    QString folder;
    std::optional<FullDisk> disk;
    FakeCredentialStore store;

private:
    QTemporaryDir m_base;
};

TEST_P(LoginOnFullDisk, ClearEntryStaysAsItWasAndTheLoginWorks) {
    const QByteArray accounts = entryLine(QStringLiteral("a"), QStringLiteral("1")) +
                                entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")) +
                                entryLine(QStringLiteral("b"), QStringLiteral("2"));
    write(kAccountFileName, accounts);
    const auto login = start();
    // Filled after the start, which needed room to create startlogin.set.
    ASSERT_TRUE(disk->fill(16));
    // Storing the hash is an extra that may fail; the password was right, so the login must not
    // depend on it.
    EXPECT_TRUE(login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), false).loggedIn);
    disk->empty();
    // The full comparison catches a file that was cut short as well as one that was changed:
    // writing in place would have emptied it before the disk ran out.
    EXPECT_EQ(read(kAccountFileName), accounts);
    EXPECT_EQ(leftOver(), (QStringList{kAccountFileName, kRememberedFileName}));
    // The entry behind the one that was to be rewritten is still there and usable.
    EXPECT_TRUE(start()->attempt(QStringLiteral("b"), QStringLiteral("2"), false).loggedIn);
}

TEST_P(LoginOnFullDisk, InitialAccountIsKeptUntilLoginSetIsWritten) {
    // Put there beforehand, so that the start on the full disk has nothing to write but login.set.
    write(kRememberedFileName, "\"\",\"\"\r\n");
    write(kInitialAccountFileName, "\"admin\",\"pw\"\r\n");
    // Filled before the start, since the initial account is taken while the controller opens.
    ASSERT_TRUE(disk->fill(4));
    const auto login = start();
    EXPECT_FALSE(login->needsFirstAccount());
    EXPECT_TRUE(login->attempt(QStringLiteral("admin"), QStringLiteral("pw"), false).loggedIn);
    disk->empty();
    // No empty or partial login.set may stay behind: the next start would take it for the real one
    // and ignore the initial account.
    EXPECT_FALSE(QFile::exists(path(kAccountFileName)));
    EXPECT_EQ(read(kInitialAccountFileName), QByteArray("\"admin\",\"pw\"\r\n"));
    // With room again the next start takes it.
    const auto next = start();
    EXPECT_FALSE(QFile::exists(path(kInitialAccountFileName)));
    EXPECT_TRUE(next->attempt(QStringLiteral("admin"), QStringLiteral("pw"), false).loggedIn);
}

TEST_P(LoginOnFullDisk, RememberingFailsAndStartloginSetStaysAsItWas) {
    write(kAccountFileName, entryLine(QStringLiteral("Admin"), QStringLiteral("Secret")));
    const QByteArray remembered("\"\",\"\"\r\n\"old\",\"\"\r\n");
    write(kRememberedFileName, remembered);
    const auto login = start();
    ASSERT_TRUE(disk->fill(16));
    // The keyring takes the password, but the entry that names the user cannot be written. Unlike
    // an unreachable keyring, this makes the whole login fail.
    const LoginOutcome outcome = login->attempt(QStringLiteral("Admin"), QStringLiteral("Secret"), true);
    // Room is made before anything is checked, so the checks see what the failed write left
    // behind.
    disk->empty();
    EXPECT_FALSE(outcome.loggedIn);
    expectMessage(outcome, QStringLiteral("提示"), kLoginFailed);
    EXPECT_EQ(read(kRememberedFileName), remembered);
    EXPECT_EQ(leftOver(), (QStringList{kAccountFileName, kRememberedFileName}));
}

TEST_P(LoginOnFullDisk, FirstAccountIsNotTakenAndStillAskedFor) {
    // As above, this leaves login.set as the one file to be written, so the failure belongs to the
    // first account.
    write(kRememberedFileName, "\"\",\"\"\r\n");
    const auto login = start();
    ASSERT_TRUE(login->needsFirstAccount());
    ASSERT_TRUE(disk->fill(4));
    const LoginOutcome outcome =
        login->createFirstAccount(QStringLiteral("admin"), QStringLiteral("pw"), QStringLiteral("pw"), false);
    disk->empty();
    EXPECT_FALSE(outcome.loggedIn);
    expectMessage(outcome, QStringLiteral("提示"), kLoginFailed);
    EXPECT_FALSE(QFile::exists(path(kAccountFileName)));
    // Had the account been kept in memory, the program would stop asking and the account would be
    // gone at the next start.
    EXPECT_TRUE(login->needsFirstAccount());
    EXPECT_EQ(leftOver(), QStringList{kRememberedFileName});
}

// The parameter is handed to FullDisk: true takes a small file system of its own, false a limit on
// the size of files.
INSTANTIATE_TEST_SUITE_P(Disks, LoginOnFullDisk, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SmallTmpfs" : "FileSizeLimit"; });

} // namespace
