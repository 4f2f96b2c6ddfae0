#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace kt {

class LoginController;
struct Message;

// frmLogin: the program's first window. Its opening fills the boxes from the remembered login; a
// successful login runs openMainWindow (the main window's load step and showing it) and then closes this
// window with Accepted. "Cancle" and the window frame close it with Rejected, which ends the program; Esc
// does nothing.
//
// A password remembered in the keyring is filled in when the keyring answers, unless the operator has
// typed one meanwhile. After failed attempts "Login" stays disabled for the wait the login asks for.
//
// Enter in txtUserName moves to txtPassword; Enter anywhere else in the window logs in, except on a
// focused button, which Enter presses. When no account exists yet, the window also asks for the password
// a second time and the login creates the first account.
class LoginWindow : public QDialog {
    Q_OBJECT
public:
    LoginWindow(LoginController& login, std::function<void()> openMainWindow, QWidget* parent = nullptr);

    void cmdOK_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFirstAccountFields();
    void showMessage(const Message& message);

    LoginController& m_login;
    std::function<void()> m_openMainWindow;
    QLineEdit* m_userName;
    QLineEdit* m_password;
    QLineEdit* m_confirmPassword;
    QLabel* m_firstAccountNote;
    QLabel* m_confirmLabel;
    QCheckBox* m_remember;
    QLabel* m_fileNotes; // the account files refused and the lines skipped
    QPushButton* m_ok = nullptr;
    QTimer* m_retryTimer; // enables "Login" again once the wait after failed attempts has passed
    bool m_attempting = false;
};

} // namespace kt
