/*
 * Sets fields on the window's model, triggers the commands of the port save and the defaults save,
 * and checks what is left: the bytes of comm.set or ModSet.set, the state of the fake port and the
 * messages raised. Rig supplies a controller on that port with a program folder of its own, so one
 * case cannot see another's files. Both saves have a table of inputs and expected results, and
 * refusals are checked by the file being absent as well as by the message. The last test builds
 * its own model, link and controller, because it needs a program folder that cannot hold files.
 */
#include "app/linkpresenter.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "link/link.h"
#include "tests/support/fakeserialport.h"
#include "tests/support/programrig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

using namespace kt;

// The port save and the defaults save with their messages and files, on an in-memory port.
class TestSerialSettings : public QObject {
    Q_OBJECT

    // The main controller on the fake port, without the load step.
    struct Rig : ProgramRig {
        // ProgramRig is constructed first, so model, link and env exist when the controller is put
        // on them. No test here calls start(), which is why comm.set and ModSet.set are absent
        // until a command writes them.
        Rig()
            : ProgramRig(Line::Virtual) {
            controller.emplace(model, link, env);
        }
        FakeSerialPort& port = fakePort();
        // Hides the base class's file(), which gives a path: here the result is the content. A
        // file that cannot be opened reads as "<missing>", so a save that wrote nothing can be
        // told from one that left an empty file.
        QByteArray file(const QString& name) const {
            QFile f(dir.filePath(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
        }
    };

private slots:
    // The list index counts from 0 and the port number in comm.set from 1, so index 3 is saved as
    // "4,9600". A rate index of -1 leaves no list entry chosen; the typed 4800 is then not taken
    // over, and both the file and the open port get 9600.
    void portSaveWritesCommSetAndOpens_data() {
        QTest::addColumn<int>("portIndex");
        QTest::addColumn<int>("rateIndex");
        QTest::addColumn<QString>("typedRate");
        QTest::addColumn<QByteArray>("commSet");
        QTest::addColumn<QString>("settings");
        QTest::newRow("startValues") << 3 << 0 << QString() << QByteArray("4,9600\r\n") << "9600,N,8,1";
        QTest::newRow("rate19200") << 2 << 1 << QString() << QByteArray("3,19200\r\n") << "19200,N,8,1";
        QTest::newRow("typed4800UsesDefault")
            << 0 << -1 << "4800" << QByteArray("1,9600\r\n") << "9600,N,8,1";
    }

    void portSaveWritesCommSetAndOpens() {
        QFETCH(int, portIndex);
        QFETCH(int, rateIndex);
        QFETCH(QString, typedRate);
        QFETCH(QByteArray, commSet);
        QFETCH(QString, settings);
        Rig rig;
        rig.model.setSelectedIndex("Combo1", portIndex);
        rig.model.setSelectedIndex("Combo2", rateIndex);
        // Typed after the index is set, so that the text is what the command finds last. An empty
        // typedRate leaves the list's choice standing.
        if (!typedRate.isEmpty())
            rig.model.setText("Combo2", typedRate);
        rig.model.trigger("cmdCom");
        QCOMPARE(rig.file("comm.set"), commSet);
        QCOMPARE(rig.port.settings(), settings);
        QVERIFY(rig.port.isOpen());
        QCOMPARE(rig.port.portNumber(), portIndex + 1);
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages[0].text, QString("Save successfully"));
        QCOMPARE(rig.messages[0].caption, QString("System Prompted"));
        QCOMPARE(rig.messages[0].icon, Message::Icon::None);
    }

    void portSaveRefusedWhenPortHeld() {
        Rig rig;
        // The reason given here must come back in the message's informative text, while the main
        // text stays the fixed sentence. The missing comm.set shows that a port which does not
        // open is not saved either.
        rig.port.setOpenable(false, "Permission denied");
        rig.model.setSelectedIndex("Combo1", 2);
        rig.model.trigger("cmdCom");
        QCOMPARE(rig.file("comm.set"), QByteArray("<missing>"));
        QVERIFY(!rig.port.isOpen());
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages[0].text, QString("Selected serial port has been used by other devices!"));
        QCOMPARE(rig.messages[0].caption, QString("System Information"));
        QCOMPARE(rig.messages[0].icon, Message::Icon::Warning);
        QVERIFY(rig.messages[0].informative.contains("Permission denied"));
    }

    void portSelectionOpensWithoutSaving() {
        Rig rig;
        rig.model.setSelectedIndex("Combo1", 24);
        // Triggering the list itself stands for the operator's choice: index 24 opens port 25 at
        // once. Writing comm.set and raising a message belong to cmdCom.
        rig.model.trigger("Combo1");
        QVERIFY(rig.port.isOpen());
        QCOMPARE(rig.port.portNumber(), 25);
        QCOMPARE(rig.file("comm.set"), QByteArray("<missing>"));
        QVERIFY(rig.messages.isEmpty());
    }

    // ModSet.set holds type 1, type 2 and station in that order, with fractions cut off. The type
    // limit allows for the cut, so 11.7 passes and is saved as 11, but the station's range applies
    // to the number as typed: 17.9 is saved as 17, while 250.5 is refused although its whole part
    // is 250. The last column is txtStationID afterwards: the saved station, or "2" after a
    // refusal, a value no row types as station.
    void defaultsSave_data() {
        QTest::addColumn<QString>("type1");
        QTest::addColumn<QString>("type2");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QByteArray>("modSet");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("recorderFields");
        const QString ok = "设备初始设置保存成功";
        const QString typeMax = "测点类型数最大为11， 请检查后再保存";
        const QString stationRange = "设备地址最小值为1，最大为250，请检查后再保存";
        QTest::newRow("startTexts") << "3"
                                    << "2"
                                    << "1" << QByteArray("3,2,1\r\n") << ok << "1";
        QTest::newRow("limits") << "11"
                                << "0"
                                << "250" << QByteArray("11,0,250\r\n") << ok << "250";
        QTest::newRow("type11.7Saved11") << "11.7"
                                         << "2"
                                         << "1" << QByteArray("11,2,1\r\n") << ok << "1";
        // The limit of 11 is an upper one; negative types are accepted down to -32768.
        QTest::newRow("negativeTypeSaved") << "-1"
                                           << "2"
                                           << "1" << QByteArray("-1,2,1\r\n") << ok << "1";
        QTest::newRow("station17.9Saved17") << "3"
                                            << "2"
                                            << "17.9" << QByteArray("3,2,17\r\n") << ok << "17";
        QTest::newRow("type12Refused") << "12"
                                       << "2"
                                       << "1" << QByteArray("<missing>") << typeMax << "2";
        QTest::newRow("type2Is12Refused") << "3"
                                          << "12"
                                          << "1" << QByteArray("<missing>") << typeMax << "2";
        QTest::newRow("station0.5Refused") << "3"
                                           << "2"
                                           << "0.5" << QByteArray("<missing>") << stationRange << "2";
        QTest::newRow("station250.5Refused") << "3"
                                             << "2"
                                             << "250.5" << QByteArray("<missing>") << stationRange << "2";
        QTest::newRow("textRefused") << "abc"
                                     << "2"
                                     << "1" << QByteArray("<missing>")
                                     << "通道类型和设备地址必须是数字， 请检查后再保存"
                                     << "2";
        // Below -32768 the number no longer fits 16 bits signed. The message names the channel and
        // quotes the entry, so it differs from the one for types above 11.
        QTest::newRow("hugeNegativeTypeRefusedByNumber")
            << "-99999"
            << "2"
            << "1" << QByteArray("<missing>")
            << "通道1类型“-99999”小于-32768，不是可保存的测点类型数， 请检查后再保存"
            << "2";
        // One below the lowest type that can be saved, on the second channel. The blanks around
        // the number are gone in the message's quotation.
        QTest::newRow("hugeNegativeType2RefusedByNumber")
            << "3"
            << " -32769 "
            << "1" << QByteArray("<missing>")
            << "通道2类型“-32769”小于-32768，不是可保存的测点类型数， 请检查后再保存"
            << "2";
        QTest::newRow("lowestTypeSaved") << "-32768"
                                         << "-32768"
                                         << "1" << QByteArray("-32768,-32768,1\r\n") << ok << "1";
    }

    void defaultsSave() {
        QFETCH(QString, type1);
        QFETCH(QString, type2);
        QFETCH(QString, station);
        QFETCH(QByteArray, modSet);
        QFETCH(QString, message);
        QFETCH(QString, recorderFields);
        Rig rig;
        rig.model.setText("txtSensor1type", type1);
        rig.model.setText("txtSensor2type", type2);
        rig.model.setText("txtDoADDress", station);
        rig.model.trigger("cmdSaveSet");
        QCOMPARE(rig.file("ModSet.set"), modSet);
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages[0].text, message);
        QCOMPARE(rig.model.text("txtStationID"), recorderFields);
    }

    // No restart comes between the save and the checks: the labels and the divisor must follow the
    // new types straight away. The second channel's type 0 is a valid type with a label of its
    // own, not an empty setting.
    void defaultsSaveAppliesTypesAtOnce() {
        Rig rig;
        rig.model.setText("txtSensor1type", "11");
        rig.model.setText("txtSensor2type", "0");
        rig.model.trigger("cmdSaveSet");
        QCOMPARE(rig.model.text("lblValue(0)"), QString("PM2.5 值"));
        QCOMPARE(rig.model.text("lblUnit(0)"), QString("ug/m3"));
        QCOMPARE(rig.model.text("lblValue(1)"), QString("土壤温度"));
        QCOMPARE(rig.controller->channels().divisors[0], qint16(1));
        QCOMPARE(rig.messages[0].caption, QString("系统提示"));
    }

    void unwritableFolderIsReportedNotSaved() {
        Rig rig;
        // A folder that cannot take files even for root: the program folder path names a regular file.
        const QString blocker = rig.dir.filePath("blocker");
        // Opening for writing is enough to create the file, and nothing needs to be in it. Every
        // path below "blocker" then fails, since a regular file has no entries.
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A second set of objects, as the rig's controller already has the rig's own folder. The
        // model, port and link are declared before the presenter and controller that use them, so
        // they are destroyed after them.
        MainModel model;
        FakeSerialPort port;
        Link link(port);
        LinkPresenter linkView(model, link);
        MainController controller(model, link, ProgramEnvironment{blocker});
        QList<Message> messages;
        connect(&model, &MainModel::messageRaised, [&](const Message& m) { messages << m; });
        // The order of the two saves fixes the order of the messages: defaults first, then the
        // port.
        model.trigger("cmdSaveSet");
        model.setSelectedIndex("Combo1", 0);
        model.trigger("cmdCom");
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0].text, QString("设备初始设置保存失败"));
        QVERIFY(messages[0].informative.contains("ModSet.set"));
        QCOMPARE(messages[1].text, QString("The serial settings could not be saved."));
        QVERIFY(messages[1].text != "Save successfully");
        // The station is not taken over into the recorder field when its save fails, the same
        // result as for a refused entry.
        QCOMPARE(model.text("txtStationID"), QString("2"));
    }
};

QTEST_GUILESS_MAIN(TestSerialSettings)
#include "tst_serialsettings.moc"
