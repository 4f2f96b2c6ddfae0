// Every button of both windows reaches a command: the main window's buttons by their object name through the
// controller's wiring, the login window's through their clicked connection. A misspelt name in the wiring
// leaves a button that does nothing, which no other test would notice.
#include "app/linkpresenter.h"
#include "app/logincontroller.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "link/link.h"
#include "login/credentialstore.h"
#include "tests/support/fakeserialport.h"
#include "ui/loginwindow.h"
#include "ui/mainwindow.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kt;

namespace {

class NoStore : public CredentialStore {
public:
    void readPassword(const QString&, ReadDone) override {}
    bool writePassword(const QString&, const QString&, QString*) override { return true; }
};

} // namespace

class TestWiring : public QObject {
    Q_OBJECT

private slots:
    void everyMainWindowButtonHasItsCommand() {
        QTemporaryDir dir;
        MainModel model;
        FakeSerialPort port;
        Link link(port);
        LinkPresenter linkView(model, link);
        MainController controller(model, link, ProgramEnvironment{dir.path()});
        MainWindow window(model);
        const auto buttons = window.findChildren<QPushButton*>();
        QVERIFY(!buttons.isEmpty());
        for (const QPushButton* button : buttons) {
            const QString name = button->objectName();
            QVERIFY2(!name.isEmpty(), qPrintable(button->text()));
            QVERIFY2(model.hasCommand(name), qPrintable(name + " " + button->text()));
        }
    }

    void everyLoginWindowButtonIsConnected() {
        QTemporaryDir dir;
        NoStore store;
        LoginController login(ProgramEnvironment{dir.path()}, store);
        LoginWindow window(login, [] {});
        const auto buttons = window.findChildren<QPushButton*>();
        QVERIFY(!buttons.isEmpty());
        // Breaking a connection succeeds only where there was one; the window is not used afterwards.
        for (const QPushButton* button : buttons)
            QVERIFY2(QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr),
                     qPrintable(button->text()));
    }
};

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
