// Drives the login against the real desktop keyring, one step per run, so that each step is a new start
// of the program: loginkeyringcheck remember|recall|absent|unreachable PROGRAM_DIR PASSWORD
// The user is "operator"; the caller supplies the initial account. Exit code 0 when the step held.

#include "app/logincontroller.h"
#include "login/credentialstore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

#include <chrono>

using namespace kt;

namespace {

const QString kUser = QStringLiteral("operator");

int fail(const QString& what) {
    QTextStream(stderr) << "FAIL: " << what << '\n';
    return 1;
}

int remember(LoginController& login, const QString& password) {
    login.open();
    if (login.needsFirstAccount())
        return fail(QStringLiteral("the initial account was not taken"));
    const LoginOutcome outcome = login.attempt(kUser, password, true);
    if (!outcome.loggedIn)
        return fail(QStringLiteral("remembering the login failed: ") +
                    (outcome.message ? outcome.message->informative : QString()));
    return 0;
}

// The boxes as the window fills them: the password once the keyring has answered, or as they are after
// the wait when it has none.
LoginBoxes openAndRecall(LoginController& login, std::chrono::milliseconds wait = std::chrono::seconds(20)) {
    LoginBoxes boxes = login.open();
    QEventLoop loop;
    login.recallRememberedPassword([&](const QString& password) {
        boxes.password = password;
        loop.quit();
    });
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    if (boxes.password.isEmpty())
        loop.exec();
    return boxes;
}

int recall(LoginController& login, const QString& password) {
    const LoginBoxes boxes = openAndRecall(login);
    if (boxes.userName != kUser)
        return fail(QStringLiteral("the user name box holds \"%1\"").arg(boxes.userName));
    if (boxes.password != password)
        return fail(QStringLiteral("the password box does not hold the remembered password"));
    if (!login.attempt(boxes.userName, boxes.password, false).loggedIn)
        return fail(QStringLiteral("the filled boxes do not log in"));
    return 0;
}

// Another program folder whose startlogin.set names the same user: the keyring entry of the first folder
// is not its own.
int absent(LoginController& login) {
    const LoginBoxes boxes = openAndRecall(login, std::chrono::seconds(3));
    if (boxes.userName != kUser)
        return fail(QStringLiteral("the user name box holds \"%1\"").arg(boxes.userName));
    if (!boxes.password.isEmpty())
        return fail(QStringLiteral("another program folder got the remembered password"));
    return 0;
}

// Without a keyring a remembered login still logs in; the notes say that the password was not remembered.
int unreachable(LoginController& login, const QString& password) {
    login.open();
    const LoginOutcome outcome = login.attempt(kUser, password, true);
    if (!outcome.loggedIn)
        return fail(QStringLiteral("the login failed without a keyring"));
    if (login.currentUser != kUser)
        return fail(QStringLiteral("currentUser is \"%1\" after the login").arg(login.currentUser));
    if (login.notes().size() != 1 || !login.notes().first().startsWith(QStringLiteral("登录未被记住")))
        return fail(QStringLiteral("the notes do not say why the login was not remembered: ") +
                    login.notes().join(u'|'));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return fail(QStringLiteral(
            "usage: loginkeyringcheck remember|recall|absent|unreachable PROGRAM_DIR PASSWORD"));
    KeychainCredentialStore store(args[2], std::chrono::seconds(20));
    LoginController login(ProgramEnvironment{args[2]}, store);
    const QString& step = args[1];
    const QString& password = args[3];
    if (step == u"remember")
        return remember(login, password);
    if (step == u"recall")
        return recall(login, password);
    if (step == u"absent")
        return absent(login);
    if (step == u"unreachable")
        return unreachable(login, password);
    return fail(QStringLiteral("unknown step ") + step);
}
