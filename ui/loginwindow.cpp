/*
 * Asks for a user name and password and lets the login controller decide on them. The constructor
 * builds the boxes, fills them from open() and leaves a callback for a password that may arrive
 * later. The login button and Enter both lead to cmdOK_Click(), which creates the first account or
 * attempts a login. Success runs the main window's callback and accepts the dialog; a refusal
 * refreshes the fields, may start a wait and shows the message. The event filter sees Enter in the
 * upper boxes before keyPressEvent() does, so it can move the focus instead.
 */
#include "ui/loginwindow.h"

#include "ui/messagebox.h"

#include "app/logincontroller.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace kt {

namespace {

// Enter on the number pad carries KeypadModifier, so that bit is masked out; Shift+Enter or
// Ctrl+Enter does not count.
bool isEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The buddy makes the caption's mnemonic work: with "User Name(&U):", Alt+U puts the focus in the
// name box.
QLabel* buddyLabel(const QString& name, const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

QLineEdit* textBox(const QString& name, QLineEdit::EchoMode echo) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setEchoMode(echo);
    box->setMinimumWidth(220);
    return box;
}

} // namespace

// Members are initialised in the order the class declares them, so m_confirmPassword must stay
// declared before m_confirmLabel, which takes it as its buddy.
LoginWindow::LoginWindow(LoginController& login, std::function<void()> openMainWindow, QWidget* parent)
    : QDialog(parent)
    , m_login(login)
    , m_openMainWindow(std::move(openMainWindow))
    , m_userName(textBox(QStringLiteral("txtUserName"), QLineEdit::Normal))
    , m_password(textBox(QStringLiteral("txtPassword"), QLineEdit::Password))
    , m_confirmPassword(textBox(QStringLiteral("txtConfirmPassword"), QLineEdit::Password))
    , m_firstAccountNote(new QLabel(tr("No account exists yet. Enter a user name and the password "
                                       "twice to create the first account.")))
    , m_confirmLabel(
          buddyLabel(QStringLiteral("lblLabels(2)"), tr("Confirm PassWord(&C):"), m_confirmPassword))
    , m_remember(new QCheckBox(tr("Remember username and password")))
    , m_fileNotes(new QLabel)
    , m_retryTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(tr("Login"));
    // A fixed dialog frame with a close button only; a tool window stays out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    for (QLineEdit* box : {m_password, m_confirmPassword})
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // '*'

    auto* banner = new QLabel(tr("MV7420 temperature acquisition software"));
    banner->setObjectName(QStringLiteral("Label1"));
    banner->setFont(QFont(QStringLiteral("黑体"), 15));
    banner->setAlignment(Qt::AlignCenter);

    m_firstAccountNote->setObjectName(QStringLiteral("lblFirstAccount"));
    m_firstAccountNote->setWordWrap(true);
    m_remember->setObjectName(QStringLiteral("Check1"));

    auto* fields = new QGridLayout;
    fields->addWidget(buddyLabel(QStringLiteral("lblLabels(0)"), tr("User Name(&U):"), m_userName), 0, 0);
    fields->addWidget(m_userName, 0, 1);
    fields->addWidget(buddyLabel(QStringLiteral("lblLabels(1)"), tr("PassWord(&P):"), m_password), 1, 0);
    fields->addWidget(m_password, 1, 1);
    fields->addWidget(m_confirmLabel, 2, 0);
    fields->addWidget(m_confirmPassword, 2, 1);
    fields->addWidget(m_remember, 3, 1);

    m_ok = new QPushButton(tr("Login"));
    auto* ok = m_ok;
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(tr("Cancle"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &LoginWindow::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addSpacing(8);
    layout->addWidget(m_firstAccountNote);
    layout->addLayout(fields);
    layout->addWidget(m_fileNotes);
    layout->addLayout(buttons);
    // The dialog follows its layout's size hint, so it grows and shrinks as the first-account
    // fields come and go.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_userName->installEventFilter(this);
    m_password->installEventFilter(this);

    m_fileNotes->setObjectName(QStringLiteral("lblFileNotes"));
    m_fileNotes->setAccessibleName(tr("账户文件提示"));
    m_fileNotes->setWordWrap(true);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, [this] { m_ok->setEnabled(true); });

    const LoginBoxes boxes = m_login.open();
    m_userName->setText(boxes.userName);
    m_password->setText(boxes.password);
    m_fileNotes->setText(m_login.notes().join(u'\n'));
    m_fileNotes->setVisible(!m_login.notes().isEmpty());
    showFirstAccountFields();
    // The keyring may take long to answer (a locked keyring asks its own password): the window is usable
    // meanwhile, and what the operator typed is never replaced.
    const QPointer<LoginWindow> window(this);
    // A copy of the name the password belongs to. If the box held "anna" and now reads "ben", the
    // late answer is dropped, so anna's password never appears beside another name. The QPointer
    // covers an answer that comes after the window is destroyed.
    const QString remembered = boxes.userName;
    m_login.recallRememberedPassword([window, remembered](const QString& password) {
        if (!window || window->m_userName->text() != remembered || !window->m_password->text().isEmpty())
            return;
        window->m_password->setText(password);
    });
}

// Called at construction and again after each refused attempt, so the fields follow what the
// controller needs by then. Hiding the second password box also empties it.
void LoginWindow::showFirstAccountFields() {
    const bool firstAccount = m_login.needsFirstAccount();
    m_firstAccountNote->setVisible(firstAccount);
    m_confirmLabel->setVisible(firstAccount);
    m_confirmPassword->setVisible(firstAccount);
    if (!firstAccount)
        m_confirmPassword->clear();
}

void LoginWindow::cmdOK_Click() {
    // The keyring's wait runs a nested event loop; a second Enter must not start a second attempt.
    if (m_attempting)
        return;
    // Resets the flag on every way out, the early return after a success included; until then it
    // also covers the opening of the main window.
    const QScopedValueRollback attempting(m_attempting, true);
    const LoginOutcome outcome =
        m_login.needsFirstAccount()
            ? m_login.createFirstAccount(m_userName->text(), m_password->text(), m_confirmPassword->text(),
                                         m_remember->isChecked())
            : m_login.attempt(m_userName->text(), m_password->text(), m_remember->isChecked());
    if (outcome.loggedIn) {
        // The window stays hidden until the program ends; it keeps no password.
        m_password->clear();
        m_confirmPassword->clear();
        // An empty std::function would throw when called, hence the test. The main window's
        // callback finishes before accept() ends the dialog.
        if (m_openMainWindow)
            m_openMainWindow();
        accept();
        return;
    }
    // With a wait of 3000 ms the button is off for three seconds; with zero it is left as it is.
    // Starting a timer that already runs restarts it, so the latest wait counts.
    if (outcome.retryAfter > std::chrono::milliseconds(0)) {
        m_ok->setEnabled(false);
        m_retryTimer->start(outcome.retryAfter);
    }
    showFirstAccountFields();
    if (outcome.message)
        showMessage(*outcome.message);
}

// Enter is handled here and not passed on: QDialog would click the default button, and one key
// press could log in twice.
void LoginWindow::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event)) {
        cmdOK_Click();
        return;
    }
    // Only "Cancle" and the window frame leave the program; Esc would otherwise reject the dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Returning true keeps the key from the box and so from keyPressEvent(), which would log in. In
// the password box this happens only while the confirmation box is visible; otherwise Enter passes
// through and logs in. The event type is tested first because the cast to QKeyEvent is valid only
// for key events.
bool LoginWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        if (watched == m_userName) {
            // With the Tab reason a line edit selects its whole text, so typing replaces a
            // password already filled in.
            m_password->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (watched == m_password && m_confirmPassword->isVisible()) {
            m_confirmPassword->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginWindow::showMessage(const Message& message) {
    showMessageBox(this, message, windowTitle());
}

} // namespace kt
