// Pictures of the main window's pages at work, for the documentation: the program assembled as it runs,
// without the login, against a recorder (normally the simulator) on COM1.
// Usage: kt3650-pageshot SERIAL_DEVICE OUTPUT_FOLDER [--workspace]
// With --workspace: the whole record memory downloaded, decoded and shown on "记录分析" (workspace.png).
#include "app/linkpresenter.h"
#include "app/maincontroller.h"
#include "link/link.h"
#include "link/qtserialport.h"
#include "model/mainmodel.h"
#include "ui/mainwindow.h"
#include "ui/recordchartview.h"
#include "ui/recordsworkspacepage.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace kt;

namespace {
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

// Areas that received text paint a moment later (at most every 40 ms): the picture waits for them.
constexpr int kSettleMs = 150;

bool savePicture(QWidget& window, const QString& path) {
    QEventLoop settle;
    QTimer::singleShot(kSettleMs, &settle, &QEventLoop::quit);
    settle.exec();
    const bool saved = window.grab().save(path);
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool workspace = argc == 4 && QByteArray(argv[3]) == "--workspace";
    if (argc != 3 && !workspace) {
        std::fprintf(stderr, "usage: %s SERIAL_DEVICE OUTPUT_FOLDER [--workspace]\n", argv[0]);
        return 2;
    }
    const QString device = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir programDir;
    writeFile(programDir.filePath("comm.set"), "1,9600\r\n");
    writeFile(programDir.filePath("ModSet.set"), "3,2,2\r\n");
    QtSerialPortService port(PortMap({{1, device}}));
    MainModel model;
    Link link(port);
    LinkPresenter linkView(model, link);
    MainController controller(model, link, ProgramEnvironment{programDir.path()});
    MainWindow window(model, [&controller] { controller.shutdown(); });
    RecordsWorkspacePage* workspacePage = addRecordsWorkspace(window, controller);
    controller.Form_Load();
    window.show();

    bool ok = true;
    if (workspace) {
        QTimer::singleShot(0, &window, [&] {
            window.resize(1000, 720);
            model.trigger("cmdPoint");
            model.trigger("cmdReadInterv");
            model.trigger("CmdReadByPage");
            model.trigger("Command3");
            model.setCurrentPage(MainController::kWorkspacePage);
            // The last six hours on screen: the lines, and the statistics of the range beside those of all.
            RecordChartView& chart = workspacePage->chart();
            chart.showTimeRange(chart.visibleTo() - 6 * 3600, chart.visibleTo());
            QTest::qWait(300); // the range statistics follow once the zoom rests
            QTest::mouseMove(chart.viewport(), chart.viewport()->rect().center());
            ok &= savePicture(window, out.filePath("workspace.png"));
            window.close();
        });
        QApplication::exec();
        return ok ? 0 : 1;
    }
    QTimer::singleShot(0, &window, [&] {
        model.setCurrentPage(0);
        model.trigger("comDoOnce");
        ok &= savePicture(window, out.filePath("livepage.png"));

        // A station that does not answer: the note names it, the values of the reading before are greyed,
        // the port's state stays beside the note.
        model.setText("txtStationID", "5");
        model.trigger("comDoOnce");
        ok &= savePicture(*window.statusBar(), out.filePath("statusbar.png"));
        ok &= savePicture(window, out.filePath("noreply.png"));
        model.setText("txtStationID", "2");

        model.setCurrentPage(1);
        model.trigger("cmdTimeRead");
        model.trigger("cmdReadInterv");
        ok &= savePicture(window, out.filePath("settingspage.png"));
        model.trigger("cmdDetectPorts");
        ok &= savePicture(window, out.filePath("portdetection.png"));

        // 读记录信息 gives the pointer and the page count that the page download then reads in full.
        model.setCurrentPage(2);
        model.trigger("cmdPoint");
        model.trigger("CmdReadByPage");
        model.trigger("Command3");
        model.setCurrentInnerPage(0);
        ok &= savePicture(window, out.filePath("recordspage.png"));
        window.close();
    });
    QApplication::exec();
    return ok ? 0 : 1;
}
