/*
 * Drives the login window with simulated keys and clicks and checks what the operator sees, what
 * the controller ends up with and whether the main window would open. Before a test, init()
 * provides a fresh temporary directory with one account and an emptied in-memory keyring. The test
 * may then change files or passwords and calls open(), which builds the controller on both and the
 * window on the controller. The main window is replaced by a counter, so 0 or 1 tells whether a
 * login went through. A message box blocks the click that raises it, so a MessageCatcher has to
 * exist before that click.
 */
#include "app/logincontroller.h"
#include "login/credentialstore.h"
#include "login/loginfiles.h"
#include "ui/loginwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <utility>

using namespace kt;

namespace {

// A keyring in memory; a locked one keeps its answers to reads until answerReads().
class MemoryStore : public CredentialStore {
public:
    QHash<QString, QString> passwords;
    // While this is false, readPassword() keeps requests queued, which is how a test plays a
    // locked keyring. Set it before open() so that a read made while the window is built is
    // already held back.
    bool answering = true;

    void readPassword(const QString& userName, ReadDone done) override {
        // Requests are queued even when they are answered at once, so both modes run through
        // answerReads().
        m_pending.append({userName, std::move(done)});
        if (answering)
            answerReads();
    }
    void answerReads() {
        // The queue is emptied before the callbacks run. A callback that starts another read then
        // appends to the fresh m_pending and does not disturb the list being walked, and a second
        // call does not answer the same request twice.
        const auto pending = std::exchange(m_pending, {});
        for (const auto& [userName, done] : pending) {
            if (const auto it = passwords.constFind(userName); it != passwords.constEnd())
                done({ReadStatus::Found, *it, {}});
            else
                done({ReadStatus::NotFound, {}, {}});
        }
    }
    // Reports success whatever it is given and leaves the last parameter untouched, so a failing
    // write cannot be played with this store.
    bool writePassword(const QString& userName, const QString& password, QString*) override {
        passwords.insert(userName, password);
        return true;
    }
    // Waiting callbacks are dropped without being called. init() calls this after cleanup() has
    // destroyed the previous window, so a read left over from one test is not answered in the
    // next.
    void clear() {
        passwords.clear();
        m_pending.clear();
        answering = true;
    }

private:
    QList<std::pair<QString, ReadDone>> m_pending;
};

// Answers every message box that opens while it lives with OK, keeping what each one showed.
class MessageCatcher : public QObject {
public:
    struct Shown {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
    };

    MessageCatcher() {
        // A modal box runs its own event loop inside the click that opened it, so the test gets no
        // turn until the box closes. The timer still fires in that loop: its next tick finds the
        // box, records it and presses OK, which lets the click return.
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Recorded before the OK click, because that click closes the box.
            shown.append({box->windowTitle(), box->text(), box->icon()});
            box->button(QMessageBox::Ok)->click();
        });
        m_poll.start(10);
    }

    QList<Shown> shown;

private:
    QTimer m_poll;
};

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row where a _data
// function supplies rows, so rows do not see one another's files or windows.
class TestLoginWindow : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Replacing the pointer deletes the previous directory and its files. It has to come
        // before write(), which builds its path from m_dir.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        write(kAccountFileName, formatLoginEntry({QStringLiteral("Admin"), QStringLiteral("Secret")}));
        m_store.clear();
        m_mainWindowOpened = 0;
    }

    void cleanup() {
        // The window was built on *m_login, so it is destroyed before the controller.
        m_window.reset();
        m_login.reset();
    }

    void controlsAreAsListed() {
        open();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Login"));
        QVERIFY(!(m_window->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes mean the operator cannot resize the window.
        QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
        const auto* banner = child<QLabel>("Label1");
        QCOMPARE(banner->text(), QStringLiteral("MV7420 temperature acquisition software"));
        QCOMPARE(banner->font().family(), QStringLiteral("黑体"));
        QCOMPARE(banner->font().pointSize(), 15);
        QCOMPARE(child<QLabel>("lblLabels(0)")->text(), QStringLiteral("User Name(&U):"));
        // The buddy is what receives the focus when the operator presses Alt+U, the mnemonic
        // marked by & in the caption.
        QCOMPARE(child<QLabel>("lblLabels(0)")->buddy(), child<QLineEdit>("txtUserName"));
        QCOMPARE(child<QLabel>("lblLabels(1)")->text(), QStringLiteral("PassWord(&P):"));
        QCOMPARE(child<QLabel>("lblLabels(1)")->buddy(), child<QLineEdit>("txtPassword"));
        QCOMPARE(child<QLineEdit>("txtUserName")->echoMode(), QLineEdit::Normal);
        QCOMPARE(child<QLineEdit>("txtPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QCheckBox>("Check1")->text(), QStringLiteral("Remember username and password"));
        QVERIFY(!child<QCheckBox>("Check1")->isChecked());
        QCOMPARE(child<QPushButton>("cmdOK")->text(), QStringLiteral("Login"));
        QCOMPARE(child<QPushButton>("cmdCancel")->text(), QStringLiteral("Cancle"));
        // init() wrote an account file, so the controls for creating a first account stay hidden
        // here; firstAccountIsCreatedInTheWindow() covers the other case.
        QVERIFY(!child<QLineEdit>("txtConfirmPassword")->isVisible());
        QVERIFY(!child<QLabel>("lblFirstAccount")->isVisible());
    }

    void enterInTheUserNameBoxMovesToThePasswordBox() {
        open();
        type(QStringLiteral("Admin"), QStringLiteral("Secret"));
        const MessageCatcher messages;
        QTest::keyClick(child<QLineEdit>("txtUserName"), Qt::Key_Return);
        QVERIFY(child<QLineEdit>("txtPassword")->hasFocus());
        // The catcher polls every 10 ms, so 50 ms gives it several chances to notice a box that
        // should not have opened.
        QTest::qWait(50);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(m_mainWindowOpened, 0);
        QVERIFY(m_window->isVisible());
    }

    void enterInThePasswordBoxLogsIn() {
        open();
        type(QStringLiteral("Admin"), QStringLiteral("Secret"));
        QTest::keyClick(child<QLineEdit>("txtPassword"), Qt::Key_Return);
        QCOMPARE(m_mainWindowOpened, 1);
        QCOMPARE(m_window->result(), int(QDialog::Accepted));
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_login->currentUser, QStringLiteral("Admin"));
    }

    void enterOnTheWindowLogsIn() {
        open();
        type(QStringLiteral("Admin"), QStringLiteral("Secret"));
        // With the focus on the check box, neither text box receives the key, so the window itself
        // has to turn Enter into a login. Key_Enter with the keypad modifier is the numeric
        // keypad's Enter, distinct from the Key_Return used in the other tests.
        child<QCheckBox>("Check1")->setFocus();
        QTest::keyClick(child<QCheckBox>("Check1"), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(m_mainWindowOpened, 1);
    }

    void failedLoginShowsItsMessageAndKeepsTheBoxes_data() {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty user name")
            << QString() << QStringLiteral("Secret") << QStringLiteral("用户名不能为空!");
        // Differs from the stored password in the case of one letter, so the comparison has to be
        // case-sensitive.
        QTest::newRow("wrong password")
            << QStringLiteral("Admin") << QStringLiteral("secret") << QStringLiteral("用户名或密码错误!");
    }

    void failedLoginShowsItsMessageAndKeepsTheBoxes() {
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(QString, message);
        open();
        type(userName, password);
        const MessageCatcher messages;
        QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
        // No wait is needed: the click returns after the catcher has closed the box. A size of 1
        // also rules out a second message for the same attempt.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].caption, QStringLiteral("系统出错提示"));
        QCOMPARE(messages.shown[0].text, message);
        QCOMPARE(messages.shown[0].icon, QMessageBox::Warning);
        QVERIFY(m_window->isVisible());
        QCOMPARE(child<QLineEdit>("txtUserName")->text(), userName);
        QCOMPARE(child<QLineEdit>("txtPassword")->text(), password);
        QCOMPARE(m_mainWindowOpened, 0);
    }

    void cancelAndTheFrameCloseWithoutTheMainWindow_data() {
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("Cancle") << false;
        QTest::newRow("window frame") << true;
    }

    void cancelAndTheFrameCloseWithoutTheMainWindow() {
        QFETCH(bool, byFrame);
        open();
        type(QStringLiteral("Admin"), QStringLiteral("Secret"));
        if (byFrame)
            m_window->close();
        else
            QTest::mouseClick(child<QPushButton>("cmdCancel"), Qt::LeftButton);
        // The boxes hold a valid login at this point, so leaving must not be mistaken for
        // accepting it.
        QCOMPARE(m_window->result(), int(QDialog::Rejected));
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_mainWindowOpened, 0);
    }

    void escapeLeavesTheWindowOpen_data() {
        QTest::addColumn<QString>("focused");
        QTest::newRow("inUserName") << "txtUserName";
        QTest::newRow("inPassword") << "txtPassword";
        QTest::newRow("onLoginButton") << "cmdOK";
    }

    void escapeLeavesTheWindowOpen() {
        QFETCH(QString, focused);
        open();
        type(QStringLiteral("Admin"), QStringLiteral("Secret"));
        QTest::keyClick(child<QWidget>(qPrintable(focused)), Qt::Key_Escape);
        // QDialog::Rejected is 0, the same value result() has before the dialog finishes, so this
        // visibility check is what shows that Escape did not close the window.
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->result(), 0);
        QCOMPARE(m_mainWindowOpened, 0);
        // Cancle still leaves.
        QTest::mouseClick(child<QPushButton>("cmdCancel"), Qt::LeftButton);
        QCOMPARE(m_window->result(), int(QDialog::Rejected));
    }

    void boxesAreFilledFromTheRememberedLogin() {
        // The remembered entry carries a name but an empty password; the password expected in the
        // box can therefore only come from the keyring.
        write(kRememberedFileName, "\"\",\"\"\r\n\"Admin\",\"\"\r\n");
        m_store.passwords.insert(QStringLiteral("Admin"), QStringLiteral("Secret"));
        open();
        QCOMPARE(child<QLineEdit>("txtUserName")->text(), QStringLiteral("Admin"));
        QCOMPARE(child<QLineEdit>("txtPassword")->text(), QStringLiteral("Secret"));
        QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(m_mainWindowOpened, 1);
    }

    // A locked keyring: the window is there and usable at once; what the operator typed stays when the
    // keyring answers later, and an untouched box is filled then.
    void keyringThatDoesNotAnswerLeavesTheWindowUsable_data() {
        QTest::addColumn<bool>("typedFirst");
        QTest::newRow("operator types before the answer") << true;
        QTest::newRow("answer fills the untouched box") << false;
    }

    void keyringThatDoesNotAnswerLeavesTheWindowUsable() {
        QFETCH(bool, typedFirst);
        write(kRememberedFileName, "\"\",\"\"\r\n\"Admin\",\"\"\r\n");
        // This text differs from the account's password, so the final comparison shows whether the
        // box holds typed text or the keyring's answer.
        m_store.passwords.insert(QStringLiteral("Admin"), QStringLiteral("from keyring"));
        m_store.answering = false;
        open();
        QCOMPARE(child<QLineEdit>("txtUserName")->text(), QStringLiteral("Admin"));
        QVERIFY(child<QLineEdit>("txtPassword")->text().isEmpty());
        if (typedFirst)
            QTest::keyClicks(child<QLineEdit>("txtPassword"), QStringLiteral("Secret"));
        m_store.answerReads();
        QCOMPARE(child<QLineEdit>("txtPassword")->text(),
                 typedFirst ? QStringLiteral("Secret") : QStringLiteral("from keyring"));
    }

    void passwordBoxIsClearedOnceLoggedIn() {
        open();
        type(QStringLiteral("Admin"), QStringLiteral("Secret"));
        QTest::keyClick(child<QLineEdit>("txtPassword"), Qt::Key_Return);
        QCOMPARE(m_mainWindowOpened, 1);
        QVERIFY(child<QLineEdit>("txtPassword")->text().isEmpty());
    }

    // After a wrong password "Login" waits; it comes back by itself.
    void loginWaitsAfterAWrongPassword() {
        open();
        type(QStringLiteral("Admin"), QStringLiteral("wrong"));
        const MessageCatcher messages;
        QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(!child<QPushButton>("cmdOK")->isEnabled());
        // Polls and goes on as soon as the button is enabled; the ten seconds are an upper limit,
        // not a fixed wait.
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>("cmdOK")->isEnabled(), 10'000);
    }

    void refusedFilesAreNamedInTheWindow() {
        QVERIFY(QFile::remove(m_dir->filePath(kAccountFileName)));
        write(kAccountFileName, "\"Admin\",\"Secret\"\r\nnot an entry\r\n");
        open();
        const auto* notes = child<QLabel>("lblFileNotes");
        QVERIFY(notes->isVisible());
        QVERIFY2(notes->text().contains(QStringLiteral("login.set 第 2 行")), qPrintable(notes->text()));
        QVERIFY(!notes->accessibleName().isEmpty());
    }

    void firstAccountIsCreatedInTheWindow() {
        // A missing account file is what makes the window offer to create the first account.
        QVERIFY(QFile::remove(m_dir->filePath(kAccountFileName)));
        open();
        auto* confirm = child<QLineEdit>("txtConfirmPassword");
        QVERIFY(confirm->isVisible());
        QVERIFY(child<QLabel>("lblFirstAccount")->isVisible());
        QCOMPARE(confirm->echoMode(), QLineEdit::Password);
        type(QStringLiteral("admin"), QStringLiteral("first pw"));
        QTest::keyClick(child<QLineEdit>("txtPassword"), Qt::Key_Return);
        // With a first account, Enter in the password box moves on to the confirmation instead of
        // logging in; Enter there creates the account file and finishes the login.
        QVERIFY(confirm->hasFocus());
        confirm->setText(QStringLiteral("first pw"));
        QTest::keyClick(confirm, Qt::Key_Return);
        QCOMPARE(m_mainWindowOpened, 1);
        QVERIFY(QFile::exists(m_dir->filePath(kAccountFileName)));
    }

private:
    void write(const QString& name, const QByteArray& content) {
        QFile file(m_dir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void open() {
        m_login = std::make_unique<LoginController>(ProgramEnvironment{m_dir->path()}, m_store);
        // The callback counts instead of opening a main window, which keeps these tests to the
        // login step.
        m_window = std::make_unique<LoginWindow>(*m_login, [this] { ++m_mainWindowOpened; });
        m_window->show();
        // Key events and hasFocus() checks depend on the window being active, so tests start from
        // that state.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Fills the boxes with setText(), which does not count as the operator's editing in Qt (no
    // textEdited signal); the keyring test uses keyClicks() where that matters. The focus ends in
    // the user name box.
    void type(const QString& userName, const QString& password) {
        child<QLineEdit>("txtUserName")->setText(userName);
        child<QLineEdit>("txtPassword")->setText(password);
        child<QLineEdit>("txtUserName")->setFocus();
    }

    // Looks a control up by object name and type at any depth. A wrong name or type stops at the
    // assertion in a debug build.
    template <typename W> W* child(const char* name) const {
        auto* widget = m_window->findChild<W*>(QString::fromLatin1(name));
        Q_ASSERT(widget);
        return widget;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    MemoryStore m_store;
    std::unique_ptr<LoginController> m_login;
    std::unique_ptr<LoginWindow> m_window;
    int m_mainWindowOpened = 0;
};

// The Q_OBJECT class is defined in this .cpp, so its generated moc code has to be included after
// it.
QTEST_MAIN(TestLoginWindow)
#include "tst_loginwindow.moc"
