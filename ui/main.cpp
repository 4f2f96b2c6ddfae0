#include "credentialstore.h"
#include "link.h"
#include "logincontroller.h"
#include "loginwindow.h"
#include "maincontroller.h"
#include "mainmodel.h"
#include "mainwindow.h"
#include "portmap.h"
#include "programenvironment.h"
#include "qtserialport.h"

#include <QApplication>

#include <optional>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    // The program keeps its settings and logs in the folder that holds it.
    const ProgramEnvironment env{QCoreApplication::applicationDirPath()};
    QtSerialPortService port(PortMap::load(env.filePath(QStringLiteral("ports.set"))));
    MainModel model;
    Link link(model, port);
    MainController controller(model, link, env);

    // The main window opens only after a successful login; leaving the login window ends the program.
    KeychainCredentialStore keyring;
    LoginController login(env, keyring);
    std::optional<MainWindow> window;
    LoginWindow frmLogin(login, [&] {
        window.emplace(model, [&controller] { controller.shutdown(); });
        controller.Form_Load();
        window->show();
    });
    if (frmLogin.exec() != QDialog::Accepted)
        return 0;
    return QApplication::exec();
}
