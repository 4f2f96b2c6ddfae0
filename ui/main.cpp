#include "link.h"
#include "maincontroller.h"
#include "mainmodel.h"
#include "mainwindow.h"
#include "portmap.h"
#include "programenvironment.h"
#include "qtserialport.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    // The program keeps its settings and logs in the folder that holds it.
    const ProgramEnvironment env{QCoreApplication::applicationDirPath()};
    QtSerialPortService port(PortMap::load(env.filePath(QStringLiteral("ports.set"))));
    MainModel model;
    Link link(model, port);
    MainController controller(model, link, env);

    MainWindow window(model, [&controller] { controller.shutdown(); });
    controller.Form_Load();
    window.show();
    return QApplication::exec();
}
