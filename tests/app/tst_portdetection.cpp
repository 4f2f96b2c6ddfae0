/*
 * Drives the port handling through the model, as an operator would: a test selects list entries,
 * triggers a control and reads back texts, messages, notes and ports.set. An in-memory port serves
 * where only the outcome of an open matters, and the simulator on a pseudo-terminal where a line
 * has to break or answer. The mapping tests follow one path: detected device, selected COM number,
 * entry in ports.set, opened port, status text. List indices count from 0 and COM numbers from 1,
 * so index 2 is COM3. The later tests call the entry writer, the device merge, the access probe
 * and the advice directly, with temporary files, pseudo-terminals or hand-made facts in place of
 * serial hardware.
 */
#include "app/linkpresenter.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "app/portadvice.h"
#include "app/portstatus.h"
#include "link/link.h"
#include "link/portmap.h"
#include "link/serialdevices.h"
#include "tests/support/fakeserialport.h"
#include "tests/support/programrig.h"
#include "tests/support/ptypair.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace kt;

// What the operator sees of the serial port: its state in the status bar, the device of the selected entry
// as the port list's tool tip, the detection of the serial devices present with the mapping of a COM
// number to one of them, and the advice added when a port does not open.
class TestPortDetection : public QObject {
    Q_OBJECT

    // The controller on an in-memory port in a program folder of its own.
    struct Rig {
        // Declaration order matters here: link refers to port, and linkView to model and link, so
        // each must be constructed after what it refers to. Destruction runs the other way round,
        // which lets the controller go before the objects it works on.
        QTemporaryDir dir;
        MainModel model;
        FakeSerialPort port;
        Link link{port};
        LinkPresenter linkView{model, link};
        std::unique_ptr<MainController> controller;
        QList<Message> messages;
        QStringList notes;

        // The recorders are connected after the controller is built, so anything it raises while
        // being constructed is in neither list. Tests that expect exactly one message rely on
        // counting from this point.
        Rig() {
            controller = std::make_unique<MainController>(model, link, ProgramEnvironment{dir.path()});
            QObject::connect(&model, &MainModel::messageRaised, [this](const Message& m) { messages << m; });
            QObject::connect(&model, &MainModel::noted, [this](const QString& text) { notes << text; });
        }
        QString path(const QString& name) const { return dir.filePath(name); }
        // Succeeds only if all bytes were taken. Empty content counts as success too, because
        // write then returns 0, which equals the size; that is how a test makes an empty file.
        bool write(const QString& name, const QByteArray& content) const {
            QFile f(path(name));
            return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
        }
        // The marker keeps a file that was never created apart from one that exists but is empty;
        // both would otherwise read as an empty array.
        QByteArray file(const QString& name) const {
            QFile f(path(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
        }
        // Detection finds these devices; each is made to exist as a file in the folder.
        void detect(const QList<SerialDevice>& devices) {
            // The lambda holds its own copy of the list, so it stays valid after this call returns
            // and any later detection by the same controller gives the same devices.
            controller->serialDevices().setDetector([devices] { return devices; });
            model.trigger("cmdDetectPorts");
        }
    };

    // Without a second argument the device has no stable name, the case in which its own path has
    // to be used for the mapping.
    static SerialDevice adapter(const QString& device, const QString& stableName = {}) {
        return {device, stableName, QStringLiteral("FTDI"), QStringLiteral("FT232R USB UART"),
                QStringLiteral("A50285BI")};
    }

private slots:
    // ---- port state and tool tip, against the simulator on a pty

    void portStateFollowsTheSimulatorsLine() {
        ProgramRig rig;
        QVERIFY2(rig.start(), qPrintable(rig.why));
        // Kept from before the simulator is killed, because the same device name is expected in
        // the closed state and again after the restart.
        const QString link = rig.port.deviceFor(1);
        QCOMPARE(rig.model.text("lblPortState"), QStringLiteral("COM1 → %1 9600 已打开").arg(link));
        QCOMPARE(rig.model.toolTip("Combo1"), QStringLiteral("COM1 → %1").arg(link));
        rig.sim.kill();
        // Killing the simulator is followed by one exchange, which gives the program occasion to
        // run into the dead line. The loss may show only after further events, so the next check
        // polls instead of comparing once.
        rig.model.trigger("comDoOnce");
        QTRY_COMPARE(rig.model.text("lblPortState"), QStringLiteral("串口未打开（COM1 → %1）").arg(link));
        QVERIFY(rig.restartSimulator());
        QCOMPARE(rig.model.text("lblPortState"), QStringLiteral("COM1 → %1 9600 已打开").arg(link));
    }

    void portStateShowsTheSavedSpeed() {
        ProgramRig rig;
        QVERIFY2(rig.start(), qPrintable(rig.why));
        // Selecting the speed is followed by cmdCom, and the state must then name 19200, the
        // list's second entry, instead of the 9600 seen after a plain start.
        rig.model.setSelectedIndex("Combo2", 1);
        rig.model.trigger("cmdCom");
        QCOMPARE(rig.model.text("lblPortState"),
                 QStringLiteral("COM1 → %1 19200 已打开").arg(rig.port.deviceFor(1)));
    }

    void portStateOfAPortThatDidNotOpen() {
        Rig rig;
        // With no open attempted yet the text has no COM number or device in brackets; after the
        // failed attempt below it names both.
        QCOMPARE(rig.model.text("lblPortState"), QStringLiteral("串口未打开"));
        rig.port.setOpenable(false);
        // Index 2 is COM3, which the fake port maps to fake3. The trigger stands for the
        // operator's pick and leads to the refused open, which must raise one message and no more.
        rig.model.setSelectedIndex("Combo1", 2);
        rig.model.trigger("Combo1");
        QCOMPARE(rig.model.text("lblPortState"), QStringLiteral("串口未打开（COM3 → fake3）"));
        QCOMPARE(rig.messages.size(), 1);
    }

    void toolTipNamesTheSelectedEntrysDevice() {
        Rig rig;
        rig.port.mapDevice(7, QStringLiteral("/dev/ttyUSB0"));
        // No control is triggered in this test: the tool tip has to follow the selection itself.
        // Index 6 is COM7, mapped just above; index 1 is COM2, which still has the fake port's own
        // name.
        rig.model.setSelectedIndex("Combo1", 6);
        QCOMPARE(rig.model.toolTip("Combo1"), QStringLiteral("COM7 → /dev/ttyUSB0"));
        rig.model.setSelectedIndex("Combo1", 1);
        QCOMPARE(rig.model.toolTip("Combo1"), QStringLiteral("COM2 → fake2"));
        // Index -1 means that nothing is selected, so there is no device to name and the tool tip
        // says so instead of keeping COM2's text.
        rig.model.setSelectedIndex("Combo1", -1);
        QCOMPARE(rig.model.toolTip("Combo1"), QStringLiteral("未选中列表中的串口号"));
    }

    // ---- detection and mapping

    void detectionListsTheDevices() {
        Rig rig;
        QVERIFY(!rig.model.isVisible("FrameDevices"));
        // The first device has every field and gives an entry of two lines, the stable name on the
        // second. The other has only its path, and its entry must be that path alone, without gaps
        // left by the empty fields.
        rig.detect({adapter("/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"),
                    {QStringLiteral("/dev/ttyS0"), {}, {}, {}, {}}});
        QVERIFY(rig.model.isVisible("FrameDevices"));
        QCOMPARE(rig.model.items("lstSerialDevices"),
                 (QStringList{"/dev/ttyUSB0  FTDI FT232R USB UART  序列号 A50285BI\n"
                              "    /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
                              "/dev/ttyS0"}));
        QCOMPARE(rig.notes.last(), QStringLiteral("检测到 2 个串口设备"));
        // A second detection replaces the list instead of adding to it, so finding nothing must
        // empty it.
        rig.detect({});
        QCOMPARE(rig.model.items("lstSerialDevices"), QStringList());
        QCOMPARE(rig.notes.last(), QStringLiteral("未检测到串口设备"));
    }

    void detectionSelectsTheDeviceTheSelectedPortStandsFor() {
        Rig rig;
        QVERIFY(rig.write("ttyUSB0", {}) && rig.write("ttyUSB1", {}));
        // COM2, selected through index 1, stands for the second detected device, so row 1 must
        // become selected. A detection that simply took the first row would fail here.
        rig.port.mapDevice(2, rig.path("ttyUSB1"));
        rig.model.setSelectedIndex("Combo1", 1);
        rig.detect({adapter(rig.path("ttyUSB0")), adapter(rig.path("ttyUSB1"))});
        QCOMPARE(rig.model.selectedIndex("lstSerialDevices"), 1);
    }

    void usingADeviceMapsTheSelectedPortAndOpensIt() {
        Rig rig;
        // Three kinds of line are present: another port's entry, a comment and the entry of COM3,
        // which is about to change. Only the last may differ afterwards, and it must keep its
        // place in the file.
        QVERIFY(rig.write("ports.set", "1,\"/dev/ttyS7\"\r\n# kept\r\n3,\"/dev/ttyACM0\"\r\n"));
        rig.detect({adapter("/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI-port0"), adapter("/dev/ttyUSB1")});
        rig.model.setSelectedIndex("Combo1", 2);
        rig.model.setSelectedIndex("lstSerialDevices", 0);
        rig.model.trigger("cmdUseDevice");
        QVERIFY(rig.messages.isEmpty());
        // The stable name, since the kernel's numbering follows the order of plugging in.
        QCOMPARE(rig.file("ports.set"),
                 QByteArray("1,\"/dev/ttyS7\"\r\n# kept\r\n3,\"/dev/serial/by-id/usb-FTDI-port0\"\r\n"));
        // Saving alone is not enough: the running port service must use the new device at once, so
        // the open that follows goes to it without a restart.
        QCOMPARE(rig.port.deviceFor(3), QStringLiteral("/dev/serial/by-id/usb-FTDI-port0"));
        QVERIFY(rig.port.isOpen());
        QCOMPARE(rig.port.portNumber(), 3);
        QCOMPARE(rig.model.text("lblPortState"),
                 QStringLiteral("COM3 → /dev/serial/by-id/usb-FTDI-port0 9600 已打开"));
        QVERIFY(
            rig.notes.contains(QStringLiteral("COM3 → /dev/serial/by-id/usb-FTDI-port0 已保存到 ports.set")));

        // Picking an entry of the list (activating it) does the same; a device without a stable name is kept
        // by its own name, in a new line.
        rig.model.setSelectedIndex("Combo1", 4);
        rig.model.setSelectedIndex("lstSerialDevices", 1);
        rig.model.trigger("lstSerialDevices");
        // COM5, selected through index 4, had no entry, so its line is appended after COM3's,
        // which must still hold the device saved in the first half of the test.
        QVERIFY(rig.file("ports.set")
                    .endsWith("3,\"/dev/serial/by-id/usb-FTDI-port0\"\r\n5,\"/dev/ttyUSB1\"\r\n"));
        QCOMPARE(rig.port.portNumber(), 5);
    }

    void usingADeviceNeedsBothSelections_data() {
        QTest::addColumn<int>("portIndex");
        QTest::addColumn<int>("deviceIndex");
        QTest::addColumn<QString>("message");
        // Each row leaves out exactly one of the two selections, so the message shows which one
        // was found missing.
        QTest::newRow("noDevice") << 0 << -1 << "请先在检测到的串口设备中选择一个。";
        QTest::newRow("noPortNumber") << -1 << 0 << "请先在“串口号”列表中选择要对应此设备的串口号。";
    }

    void usingADeviceNeedsBothSelections() {
        QFETCH(int, portIndex);
        QFETCH(int, deviceIndex);
        QFETCH(QString, message);
        Rig rig;
        rig.detect({adapter("/dev/ttyUSB0")});
        // Both selections are set after the detection, since detecting can select a device by
        // itself and would otherwise undo the -1 of a row.
        rig.model.setSelectedIndex("Combo1", portIndex);
        rig.model.setSelectedIndex("lstSerialDevices", deviceIndex);
        rig.model.trigger("cmdUseDevice");
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages[0].text, message);
        // A refused request must leave nothing behind: no ports.set, not even an empty one, and no
        // opened port.
        QCOMPARE(rig.file("ports.set"), QByteArray("<missing>"));
        QVERIFY(!rig.port.isOpen());
    }

    void unwritablePortsSetIsReportedAndNothingChanges() {
        Rig rig;
        QVERIFY(QDir(rig.dir.path()).mkdir("ports.set")); // a folder where the file should be
        rig.detect({adapter("/dev/ttyUSB0")});
        rig.model.setSelectedIndex("Combo1", 0);
        rig.model.setSelectedIndex("lstSerialDevices", 0);
        rig.model.trigger("cmdUseDevice");
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages[0].text, QStringLiteral("串口对应关系未保存。"));
        QVERIFY(rig.messages[0].informative.contains("ports.set"));
        // The mapping in memory must not run ahead of the file. As the save failed, COM1 still
        // stands for fake1 and no open is attempted.
        QCOMPARE(rig.port.deviceFor(1), QStringLiteral("fake1"));
        QVERIFY(!rig.port.isOpen());
    }

    void mappingADeviceToTheSimulatorOpensItsLine() {
        ProgramRig rig;
        QVERIFY2(rig.start(), qPrintable(rig.why));
        const QString link = rig.port.deviceFor(1);
        // The detector reports the simulator's own line, which COM1 already uses. COM2 is then
        // mapped to the same device, so the open succeeds only if the program does not keep the
        // line busy under COM1.
        rig.controller->serialDevices().setDetector([link] {
            return QList<SerialDevice>{{link, {}, {}, {}, {}}};
        });
        rig.model.trigger("cmdDetectPorts");
        rig.model.setSelectedIndex("Combo1", 1);
        rig.model.setSelectedIndex("lstSerialDevices", 0);
        rig.model.trigger("cmdUseDevice");
        QCOMPARE(rig.model.text("lblPortState"), QStringLiteral("COM2 → %1 9600 已打开").arg(link));
        // Frames from before the mapping are dropped, so the wait below can be satisfied only by a
        // request sent over COM2.
        rig.sim.clearReceivedFrames();
        rig.model.trigger("cmdTimeRead");
        QVERIFY(rig.sim.waitForFrames(1));
        QVERIFY(rig.model.text("txtState").startsWith(" 02 03 08"));
        // The whole file is compared: it holds the one entry made here, and the mapping of COM1
        // that the rig supplied is not written along with it.
        QCOMPARE(rig.fileContent("ports.set"), QStringLiteral("2,\"%1\"\r\n").arg(link).toUtf8());
    }

    // ---- the pieces

    void portsSetEntries_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("newFile") << QByteArray() << QByteArray("2,\"/dev/ttyUSB0\"\r\n");
        QTest::newRow("replacesItsLine") << QByteArray("1,\"/dev/a\"\r\n2,\"/dev/b\"\r\n")
                                         << QByteArray("1,\"/dev/a\"\r\n2,\"/dev/ttyUSB0\"\r\n");
        // Both old lines belong to port 2, the second with spaces around its number, so they must
        // be recognised as the same port and become one line. A leftover duplicate would make the
        // mapping depend on which line is read last.
        QTest::newRow("duplicatesGoToOne")
            << QByteArray("2,\"/dev/b\"\n 2 ,\"/dev/c\"\n") << QByteArray("2,\"/dev/ttyUSB0\"\r\n");
        // Port 12 must not be taken for port 2. The last line has no line end, so one is added
        // before the new entry, which would otherwise run on behind it; the bare newline after
        // junk stays as it was.
        QTest::newRow("keepsOtherLinesAndLineEnds")
            << QByteArray("junk\n12,\"/dev/x\"")
            << QByteArray("junk\n12,\"/dev/x\"\r\n2,\"/dev/ttyUSB0\"\r\n");
    }

    void portsSetEntries() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        const QByteArray written = portsSetWithEntry(content, 2, QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(written, expected);
        // Reading the result back ties the writer to the parser: text that looks right but that
        // PortMap cannot read would fail here.
        QCOMPARE(PortMap::parse(written).deviceFor(2), QStringLiteral("/dev/ttyUSB0"));
    }

    void mergedDevices() {
        QTemporaryDir dev;
        for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "ttyAMA0"}) {
            QFile f(dev.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dev.path()).mkdir("by-id"));
        // The link imitates the by-id folder that udev keeps. The reported ttyUSB2 carries no
        // stable name, so the merge has to find it by following this link back to the device.
        QVERIFY(QFile::link(dev.filePath("ttyUSB2"), dev.filePath("by-id/usb-FTDI-port0")));
        const auto path = [&](const char* name) { return dev.filePath(QString::fromLatin1(name)); };
        const QList<SerialDevice> reported{adapter(path("ttyUSB2")),
                                           {path("ttyS0"), {}, {}, {}, {}},
                                           {path("ttyAMA0"), {}, {}, {}, {}},
                                           {path("ttyUSB9"), {}, {}, {}, {}}}; // gone meanwhile
        // ttyUSB2 is both reported and in the list of found paths and must appear once, with the
        // reported description. ttyUSB10 and ttyACM0 are in the second list only and still belong
        // in the result, while ttyUSB9 has no file and drops out.
        const auto devices = mergeSerialDevices(
            reported, {path("ttyUSB10"), path("ttyUSB2"), path("ttyACM0")}, dev.filePath("by-id"));
        QStringList names;
        for (const SerialDevice& d : devices)
            names << QFileInfo(d.device).fileName();
        // Numbers are ordered by value: ttyUSB2 comes before ttyUSB10, where a plain comparison of
        // text would put the 1 of 10 first.
        QCOMPARE(names, (QStringList{"ttyACM0", "ttyS0", "ttyUSB2", "ttyUSB10"}));
        QCOMPARE(devices[2].manufacturer, QStringLiteral("FTDI"));
        QCOMPARE(devices[2].preferredName(), dev.filePath("by-id/usb-FTDI-port0"));
        // No link points to ttyUSB10, so its preferred name falls back to the device path.
        QCOMPARE(devices[3].preferredName(), path("ttyUSB10"));
    }

    // ---- advice when a port does not open

    void advice_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("denied");
        QTest::addColumn<bool>("inGroupNow");
        QTest::addColumn<bool>("inGroupConfigured");
        QTest::addColumn<bool>("modemManager");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("advice");
        const QString notInGroup =
            "用户 anna 不在 dialout 组中：执行 sudo adduser anna dialout，然后注销并重新登录。";
        const QString modem = "ModemManager 正在运行，它可能占用新插入的串口适配器（sudo systemctl stop "
                              "ModemManager 可停止它）。";
        // Builds the text for cases in which joining a group is no remedy. Owner, device and user
        // are written out and must match the facts that advice() fills in; only group and mode
        // vary.
        const auto administrator = [](const char* group, const char* mode) {
            return QString("设备 /dev/ttyS0 属于 root:%1，权限 %2，用户 anna 无权读写：需由管理员授予访问权限"
                           "（例如一条 udev 规则，见 README）。")
                .arg(QLatin1String(group), QLatin1String(mode));
        };
        // Mode 0660 gives the group read and write, so joining it would help. This is the
        // condition under which the adduser command is offered.
        QTest::newRow("notInGroup") << "dialout" << 0660u << true << false << false << false << true
                                    << notInGroup;
        QTest::newRow("notInUucp")
            << "uucp" << 0660u << true << false << false << false << true
            << "用户 anna 不在 uucp 组中：执行 sudo adduser anna uucp，然后注销并重新登录。";
        // A process takes its groups from the login session, so a membership added later is
        // configured but not yet in force. Repeating the adduser command would not help; logging
        // in again does.
        QTest::newRow("addedButNotLoggedInAgain")
            << "dialout" << 0660u << true << false << true << false << true
            << "用户 anna 已加入 dialout 组，但本次登录尚未生效：请注销后重新登录。";
        QTest::newRow("inGroupButStillDenied")
            << "dialout" << 0660u << true << true << true << false << true
            << "用户 anna 已在 dialout 组中，但仍不能读写该设备，请检查设备的权限。";
        // No group to join: the device's own group is not one for serial ports, or may not read and write.
        QTest::newRow("rootGroupPrivate")
            << "root" << 0600u << true << false << false << false << true << administrator("root", "0600");
        // The group's rights would suffice here, yet joining root must not be advised, since that
        // would open far more than a serial port.
        QTest::newRow("rootGroupEvenReadWrite")
            << "root" << 0660u << true << false << false << false << true << administrator("root", "0660");
        QTest::newRow("dialoutWithoutGroupRights") << "dialout" << 0600u << true << false << false << false
                                                   << true << administrator("dialout", "0600");
        // In mode 0620 the group digit is 2, write without read, so even a member of tty could not
        // use the port.
        QTest::newRow("ttyWriteOnly")
            << "tty" << 0620u << true << false << false << false << true << administrator("tty", "0620");
        QTest::newRow("notInGroupAndModemManager")
            << "dialout" << 0660u << true << false << false << true << true << notInGroup + u'\n' + modem;
        // Access was not denied, so groups are no explanation and only the ModemManager hint
        // remains. In the next row that is not running either, and the advice is empty.
        QTest::newRow("busyWithModemManager")
            << "dialout" << 0660u << false << true << true << true << true << modem;
        QTest::newRow("busyWithoutModemManager")
            << "dialout" << 0660u << false << true << true << false << true << QString();
        // Neither rights nor a competing program explain a device that is not there, so the advice
        // stays empty although ModemManager is running.
        QTest::newRow("absentDevice")
            << "dialout" << 0u << false << false << false << true << false << QString();
    }

    void advice() {
        QFETCH(QString, group);
        QFETCH(uint, mode);
        QFETCH(bool, denied);
        QFETCH(bool, inGroupNow);
        QFETCH(bool, inGroupConfigured);
        QFETCH(bool, modemManager);
        QFETCH(bool, exists);
        QFETCH(QString, advice);
        // The facts are filled in by hand, so each outcome can be checked without changing the
        // users, groups or devices of the machine that runs the test.
        PortAccessFacts facts;
        facts.device = QStringLiteral("/dev/ttyS0");
        facts.deviceOwner = QStringLiteral("root");
        facts.deviceGroup = group;
        facts.deviceMode = mode;
        facts.deviceExists = exists;
        facts.accessDenied = denied;
        facts.userName = QStringLiteral("anna");
        facts.inGroupNow = inGroupNow;
        facts.inGroupConfigured = inGroupConfigured;
        facts.modemManagerRunning = modemManager;
        QCOMPARE(portOpenAdvice(facts), advice);
    }

    // The simulator's pseudo-terminal made private: the probe names its owner, group and mode.
    void probeNamesTheOwnerGroupAndModeOfAPty() {
        PtyPair pty;
        QVERIFY(::chmod(QFile::encodeName(pty.slavePath()).constData(), 0600) == 0);
        const PortAccessFacts facts = probePortAccess(pty.slavePath());
        // QFileInfo reads owner and group independently of the probe, so the expected names hold
        // on any machine, whoever runs the test.
        const QFileInfo info(pty.slavePath());
        QCOMPARE(facts.device, pty.slavePath());
        QCOMPARE(facts.deviceOwner, info.owner());
        QCOMPARE(facts.deviceGroup, info.group());
        // Only the permission bits are expected: the file type bits that stat returns in the same
        // field must have been masked off.
        QCOMPARE(facts.deviceMode, 0600u);
    }

    void probeNamesTheDevicesGroup() {
        QTemporaryDir dir;
        const QString device = dir.filePath("ttyUSB0");
        QFile f(device);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const PortAccessFacts facts = probePortAccess(device);
        QVERIFY(facts.deviceExists);
        QVERIFY(!facts.accessDenied);
        QCOMPARE(facts.deviceGroup, QFileInfo(device).group());
        // The file was made by this process, so it has the file's group.
        QVERIFY(facts.inGroupNow);
        QVERIFY(facts.inGroupConfigured);
        QVERIFY(!facts.userName.isEmpty());
        // A missing device must not count as a denied one, or the operator would be sent to change
        // groups when the adapter is unplugged. With no file to ask for its group, the probe
        // answers dialout.
        const PortAccessFacts absent = probePortAccess(dir.filePath("ttyUSB9"));
        QVERIFY(!absent.deviceExists);
        QVERIFY(!absent.accessDenied);
        QCOMPARE(absent.deviceGroup, QStringLiteral("dialout"));
    }

    void probeSeesADeviceClosedToTheUser() {
        // Permission bits do not hold root back, so the denial expected below would not occur; the
        // test is skipped instead of failing.
        if (geteuid() == 0)
            QSKIP("root may open every device");
        QTemporaryDir dir;
        const QString device = dir.filePath("ttyUSB0");
        QFile f(device);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Mode 0 takes the rights from the owner as well, which is needed because the test's own
        // user owns the file.
        QVERIFY(::chmod(QFile::encodeName(device).constData(), 0) == 0);
        const PortAccessFacts facts = probePortAccess(device);
        QVERIFY(facts.deviceExists);
        QVERIFY(facts.accessDenied);
        QVERIFY(!facts.userName.isEmpty());
        QVERIFY(!probePortAccess(dir.filePath("ttyUSB9")).deviceExists);
    }

    void openFailureOnAClosedDeviceCarriesTheAdvice() {
        if (geteuid() == 0)
            QSKIP("root may open every device");
        PtyPair pty;
        QVERIFY(::chmod(QFile::encodeName(pty.slavePath()).constData(), 0) == 0);
        QTemporaryDir dir;
        MainModel model;
        // The real port service is used here, with COM1 mapped to the closed pseudo-terminal, so
        // the refusal comes from the operating system and not from a fake's switch.
        QtSerialPortService port(PortMap({{1, pty.slavePath()}}));
        Link link(port);
        LinkPresenter linkView(model, link);
        MainController controller(model, link, ProgramEnvironment{dir.path()});
        QList<Message> messages;
        // Connected after the controller exists, so the single message counted below comes from
        // picking the port and not from start-up.
        QObject::connect(&model, &MainModel::messageRaised, [&](const Message& m) { messages << m; });
        model.setSelectedIndex("Combo1", 0);
        model.trigger("Combo1");
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("Selected serial port has been used by other devices!"));
        QVERIFY2(messages[0].informative.contains(u"组"), qPrintable(messages[0].informative));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included after it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPortDetection)
#include "tst_portdetection.moc"
