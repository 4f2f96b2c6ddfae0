/*
 * Tests what Form_Load makes of the two settings files, comm.set and ModSet.set, in a temporary
 * folder. A case writes the files, maps a port number to a device path, runs the load, then
 * compares the model's texts and list selections with the state of the port. Good files are
 * checked down to the terminal settings of the pseudo-terminal. Missing, garbled or refused files
 * must leave the start texts in place and a note in the model, while a device that cannot be
 * opened raises a message.
 */
#include "app/linkpresenter.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "link/link.h"
#include "link/qtserialport.h"
#include "tests/support/ptypair.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QTest>
#include <sys/stat.h>

#include <memory>

using namespace kt;

// The load step against a real pseudo-terminal standing in for the saved port.
class TestLoadStep : public QObject {
    Q_OBJECT

    struct Rig {
        // Members are built in the order declared: link takes port, and linkView takes model and
        // link, so these must come first. The controller is a pointer because it is made only in
        // the constructor body, after the files are written.
        QTemporaryDir dir;
        PtyPair pty;
        MainModel model;
        QtSerialPortService port;
        Link link{port};
        LinkPresenter linkView{model, link};
        std::unique_ptr<MainController> controller;
        QList<Message> messages;

        // The order matters: files and port map must be in place before Form_Load uses them, and
        // the message handler must be connected by then, or a message raised during the load would
        // be missed.
        Rig(const QByteArray& commSet, const QByteArray& modSet, int mappedPort) {
            write("comm.set", commSet);
            write("ModSet.set", modSet);
            port.setPortMap(PortMap({{mappedPort, pty.linkPath()}}));
            QObject::connect(&model, &MainModel::messageRaised, [this](const Message& m) { messages << m; });
            controller = std::make_unique<MainController>(model, link, ProgramEnvironment{dir.path()});
            controller->Form_Load();
        }
        void write(const QString& name, const QByteArray& content) {
            // A null array means no file at all, while an empty but non-null one still creates a
            // file of zero bytes. The rows bothMissing and bothEmpty differ only in this.
            if (content.isNull())
                return;
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
    };

private slots:
    void savedPortAndRate_data() {
        QTest::addColumn<QByteArray>("commSet");
        QTest::addColumn<int>("mappedPort");
        QTest::addColumn<QString>("portText");
        // List positions count from zero, so COM3 is at 2 and COM25 at 24; -1 means that the shown
        // text was not picked from the list.
        QTest::addColumn<int>("portIndex");
        QTest::addColumn<QString>("rateText");
        QTest::addColumn<int>("rateIndex");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("lineSpeed");
        QTest::addColumn<QString>("settings");
        QTest::newRow("port3At19200") << QByteArray("3,19200\r\n") << 3 << "COM3" << 2 << "19200" << 1 << true
                                      << 19200 << "19200,N,8,1";
        QTest::newRow("port25LastEntry") << QByteArray("25,9600\r\n") << 25 << "COM25" << 24 << "9600" << 0
                                         << true << 9600 << "9600,N,8,1";
        QTest::newRow("rate38400") << QByteArray("3,38400\r\n") << 3 << "COM3" << 2 << "38400" << 2 << true
                                   << 38400 << "38400,N,8,1";
        // Port 26 is outside the list, so the box keeps its start text COM4 and the port stays
        // closed, although a device is mapped to 26. The port service still holds number 26 and
        // the saved rate.
        QTest::newRow("port26NotInList")
            << QByteArray("26,9600\r\n") << 26 << "COM4" << -1 << "9600" << 0 << false << 0 << "9600,N,8,1";
        // A rate missing from the list is still used: the line runs at 4800 while the box goes on
        // showing 9600 with nothing selected.
        QTest::newRow("rate4800NotInList")
            << QByteArray("3,4800\r\n") << 3 << "COM3" << 2 << "9600" << -1 << true << 4800 << "4800,N,8,1";
        // The literal is split because a hex escape takes in every hex digit that follows:
        // unsplit, the 3 of the port number would become part of the last escape.
        QTest::newRow("byteOrderMark") << QByteArray("\xEF\xBB\xBF"
                                                     "3,19200\r\n")
                                       << 3 << "COM3" << 2 << "19200" << 1 << true << 19200 << "19200,N,8,1";
        // Here a lone carriage return ends each line, and the two values stand on separate lines
        // instead of being parted by a comma.
        QTest::newRow("crOnlyLineEnds")
            << QByteArray("3\r19200\r") << 3 << "COM3" << 2 << "19200" << 1 << true << 19200 << "19200,N,8,1";
    }

    void savedPortAndRate() {
        QFETCH(QByteArray, commSet);
        QFETCH(int, mappedPort);
        QFETCH(QString, portText);
        QFETCH(int, portIndex);
        QFETCH(QString, rateText);
        QFETCH(int, rateIndex);
        QFETCH(bool, open);
        QFETCH(int, lineSpeed);
        QFETCH(QString, settings);
        Rig rig(commSet, "3,2,1\r\n", mappedPort);
        QCOMPARE(rig.model.text("Combo1"), portText);
        QCOMPARE(rig.model.selectedIndex("Combo1"), portIndex);
        QCOMPARE(rig.model.text("Combo2"), rateText);
        QCOMPARE(rig.model.selectedIndex("Combo2"), rateIndex);
        QCOMPARE(rig.port.isOpen(), open);
        QCOMPARE(rig.port.portNumber(), mappedPort);
        QCOMPARE(rig.port.settings(), settings);
        QVERIFY(rig.messages.isEmpty());
        // The line settings are compared only for an open port; the lineSpeed of 0 in the closed
        // row is never looked at.
        if (open) {
            const termios line = rig.pty.termiosOfSlave();
            QCOMPARE(PtyPair::baudOf(line), lineSpeed);
            // CSIZE masks out the character size bits. With CS8, no PARENB and no CSTOPB, the line
            // is at 8 data bits, no parity and one stop bit, as "N,8,1" says.
            QCOMPARE(int(line.c_cflag & CSIZE), int(CS8));
            QVERIFY(!(line.c_cflag & PARENB));
            QVERIFY(!(line.c_cflag & CSTOPB));
        }
    }

    void deviceDefaultsReachStationAndLabels() {
        // The third value of ModSet.set becomes the station. It is 5 here because the start text
        // is 2, so a load that ignored the file would be noticed.
        Rig rig("3,9600\r\n", "3,2,5\r\n", 3);
        QCOMPARE(rig.model.text("txtStationID"), QString("5"));
        QCOMPARE(rig.model.text("lblValue(0)"), QString("土壤水分"));
        QCOMPARE(rig.model.text("lblUnit(0)"), QString("%"));
        QCOMPARE(rig.model.text("lblValue(1)"), QString("环境湿度"));
        QCOMPARE(rig.model.text("lblUnit(1)"), QString("%RH"));
        QCOMPARE(rig.controller->channels().divisors[0], qint16(100));
        QCOMPARE(rig.controller->channels().divisors[1], qint16(100));
        QCOMPARE(rig.model.text("txtDataLength"), QString("2"));
        QCOMPARE(rig.controller->channels().channelCount, 2);
    }

    void opensOnRecordPageWithItemTimerRunning() {
        Rig rig("3,9600\r\n", "3,2,1\r\n", 3);
        // The constructor has already loaded once. Moving to page 0 and loading again shows that
        // the load itself selects page 2.
        rig.model.setCurrentPage(0);
        rig.controller->Form_Load();
        QCOMPARE(rig.model.currentPage(), 2);
        QCOMPARE(rig.model.currentInnerPage(), 1);
        QVERIFY(!rig.model.timer2().isActive());
        QVERIFY(rig.model.timer3().isActive());
        QCOMPARE(rig.model.timer3().interval(), 300);
        QVERIFY(!rig.model.isVisible("PicCounter"));
    }

    void badFilesStartWithStartTexts_data() {
        QTest::addColumn<QByteArray>("commSet");
        QTest::addColumn<QByteArray>("modSet");
        QTest::newRow("bothMissing") << QByteArray() << QByteArray();
        QTest::newRow("bothEmpty") << QByteArray("") << QByteArray("");
        QTest::newRow("shortFiles") << QByteArray("3\r\n") << QByteArray("3,2\r\n");
        QTest::newRow("garbled") << QByteArray("COM3;fast\r\n") << QByteArray("\xff\xfe,x,\r\n");
    }

    void badFilesStartWithStartTexts() {
        QFETCH(QByteArray, commSet);
        QFETCH(QByteArray, modSet);
        // The device is mapped to port 4, the number in the start text COM4. The port staying
        // closed therefore shows that the load does not fall back to opening the port it displays.
        Rig rig(commSet, modSet, 4);
        QVERIFY(!rig.port.isOpen());
        QCOMPARE(rig.model.text("Combo1"), QString("COM4"));
        QCOMPARE(rig.model.selectedIndex("Combo1"), -1);
        QCOMPARE(rig.model.text("txtStationID"), QString("2"));
        QCOMPARE(rig.model.text("lblValue(0)"), QString("温度"));
        QVERIFY(!rig.model.lastNote().isEmpty());
        // Unusable settings are reported by a note only; no message is raised.
        QVERIFY(rig.messages.isEmpty());
    }

    // A FIFO or a huge file in place of comm.set: not read (the start does not wait on it), and the
    // status line names the file.
    void refusedSettingsFileIsNamed_data() {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("fifo") << true;
        QTest::newRow("twoMiB") << false;
    }

    void refusedSettingsFileIsNamed() {
        QFETCH(bool, fifo);
        QTemporaryDir dir;
        const QString path = dir.filePath("comm.set");
        if (fifo) {
            // Opening a FIFO for reading normally blocks until a writer appears, and none ever
            // does here, so a load that simply opened it would hang.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file begins with a valid line, so a load that read just the start would show
            // COM3. The expected COM4 proves that none of it was used.
            f.write("3,9600\r\n" + QByteArray(2 * 1024 * 1024, ' '));
        }
        QFile modSet(dir.filePath("ModSet.set"));
        QVERIFY(modSet.open(QIODevice::WriteOnly));
        modSet.write("3,2,5\r\n");
        // Closed by hand because modSet lives to the end of the test: its buffered bytes must
        // reach the disk before Form_Load reads the file.
        modSet.close();
        MainModel model;
        QtSerialPortService port;
        Link link(port);
        LinkPresenter linkView(model, link);
        MainController controller(model, link, ProgramEnvironment{dir.path()});
        controller.Form_Load();
        QVERIFY(!port.isOpen());
        QCOMPARE(model.text("Combo1"), QString("COM4"));
        // ModSet.set is still applied: refusing one settings file does not stop the other from
        // being read.
        QCOMPARE(model.text("txtStationID"), QString("5"));
        QVERIFY2(model.lastNote().contains(QDir::toNativeSeparators(path)), qPrintable(model.lastNote()));
    }

    // The first start, in an empty folder: both missing files are named, not only the last one.
    void firstStartNamesEveryMissingFile() {
        QTemporaryDir dir;
        MainModel model;
        QtSerialPortService port;
        Link link(port);
        LinkPresenter linkView(model, link);
        MainController controller(model, link, ProgramEnvironment{dir.path()});
        // The model is asked only for its last note elsewhere, so the whole list is needed to see
        // both files. Two notes in total and one for each name mean that neither file is reported
        // twice.
        const QStringList notes = controller.loadNotingAll();
        QCOMPARE(notes.filter(QStringLiteral("未找到设置文件")).size(), 2);
        QCOMPARE(notes.filter(QStringLiteral("comm.set")).size(), 1);
        QCOMPARE(notes.filter(QStringLiteral("ModSet.set")).size(), 1);
        QCOMPARE(notes.last(), model.lastNote());
    }

    void absentSavedDeviceShowsInUseMessage() {
        QTemporaryDir dir;
        QFile f(dir.filePath("comm.set"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("3,9600\r\n");
        f.close();
        MainModel model;
        // The path lies in the fresh temporary folder and is never created, so opening port 3 is
        // sure to fail on every machine.
        QtSerialPortService port(PortMap({{3, dir.filePath("no-such-tty")}}));
        Link link(port);
        LinkPresenter linkView(model, link);
        MainController controller(model, link, ProgramEnvironment{dir.path()});
        QList<Message> messages;
        connect(&model, &MainModel::messageRaised, [&](const Message& m) { messages << m; });
        controller.Form_Load();
        QVERIFY(!port.isOpen());
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QString("Selected serial port has been used by other devices!"));
        QCOMPARE(messages[0].caption, QString("System Information"));
        // The main text is fixed, so the informative part is where the operator learns which
        // device failed.
        QVERIFY(messages[0].informative.contains("no-such-tty"));
    }
};

// The guiless main runs on QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestLoadStep)
#include "tst_loadstep.moc"
