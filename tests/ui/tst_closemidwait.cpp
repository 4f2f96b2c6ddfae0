/*
 * Runs one command at a time against a simulator process and closes the window in the middle of
 * it. The command starts from a zero timer inside the event loop; a 5 ms poll closes the window
 * once the simulator has received a frame. The callback given to the window shuts the controller
 * down, and after exec() has returned the test looks at the waiter, the port, the frames and the
 * files.
 */
#include "app/linkpresenter.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "link/link.h"
#include "link/qtserialport.h"
#include "tests/support/simulatorprocess.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kt;

// Closing the main window while a command waits for the recorder ends the program's event loop at once;
// the command does not go on sending, and the files it wrote hold whole lines.
class TestCloseMidWait : public QObject {
    Q_OBJECT
private slots:
    // The second column is how many frames the command sends when nothing stops it.
    void closeWhileCommandWaits_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("framesOfWholeCommand");
        QTest::newRow("clockWrite") << "cmdTimeWrite" << 5;
        QTest::newRow("allPagesDownload") << "CmdReadByPage" << 6;
        QTest::newRow("allItemsDownload") << "cmdRedall" << 6;
        QTest::newRow("recordInformation") << "cmdPoint" << 2;
        QTest::newRow("singleLiveReading") << "comDoOnce" << 1;
    }

    void closeWhileCommandWaits() {
        QFETCH(QString, command);
        QFETCH(int, framesOfWholeCommand);
        SimulatorProcess sim;
        QVERIFY(sim.start({"--records", "60"}));
        QTemporaryDir dir;
        MainModel model;
        QtSerialPortService port(PortMap({{1, sim.linkPath()}}));
        Link link(port);
        LinkPresenter linkView(model, link);
        MainController controller(model, link, ProgramEnvironment{dir.path()});
        MainWindow window(model, [&controller] { controller.shutdown(); });
        model.setSelectedIndex("Combo1", 0);
        model.trigger("Combo1");
        QVERIFY(port.isOpen());
        model.trigger("cmdCurrent");
        model.setText("txtRecPages", "6");
        model.setText("txtRecord", "6");
        window.show();

        bool commandReturned = false;
        // Started from the loop, since trigger() returns only when the command has ended; called
        // directly, it would be over before exec() and the poll could run.
        QTimer::singleShot(0, &window, [&] {
            model.trigger(command);
            commandReturned = true;
        });
        QElapsedTimer sinceClose;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, &window, [&] {
            // A received frame shows that the command has sent its request and is now under way.
            if (sim.receivedFrames().isEmpty())
                return;
            poll.stop();
            sinceClose.start();
            window.close();
        });
        poll.start();
        QApplication::exec();
        qInfo() << command << "ended" << sinceClose.elapsed() << "ms after the window closed";

        QVERIFY(commandReturned);
        QVERIFY(link.waiter().isShuttingDown());
        QVERIFY(!port.isOpen());
        QTest::qWait(300); // anything still on its way to the recorder would arrive now
        // "clockWrite" must stop below 5 frames. A command of one frame is exempt: the poll waited
        // for that frame, so the count cannot be lower.
        QVERIFY(sim.receivedFrames().size() < framesOfWholeCommand || framesOfWholeCommand == 1);
        for (const char* name : {"page.txt", "data.txt"}) {
            QFile f(dir.filePath(name));
            // Not every command writes both files; one that is absent is passed over.
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray content = f.readAll();
            // A line cut off in the middle would lack the closing quote and line end.
            QVERIFY2(content.isEmpty() || content.endsWith("\"\r\n"), name);
        }
    }
};

QTEST_MAIN(TestCloseMidWait)
#include "tst_closemidwait.moc"
