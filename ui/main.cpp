#include "app/logincontroller.h"
#include "app/maincontroller.h"
#include "link/link.h"
#include "link/portmap.h"
#include "link/qtserialport.h"
#include "login/credentialstore.h"
#include "model/mainmodel.h"
#include "model/programenvironment.h"
#include "ui/loginwindow.h"
#include "ui/mainwindow.h"

#include <QApplication>

#include <optional>

using namespace kt;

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
