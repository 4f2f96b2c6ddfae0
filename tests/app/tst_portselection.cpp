// Picking another port in the list moves the program to that device: the old port is closed before the new
// one opens, since opening an open port succeeds without changing the device.
#include "app/linkpresenter.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "link/link.h"
#include "link/qtserialport.h"
#include "tests/support/ptypair.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kt;

class TestPortSelection : public QObject {
    Q_OBJECT

private slots:
    void anotherEntryTalksToItsOwnDevice() {
        PtyPair first;
        PtyPair second;
        QVERIFY(first.isValid() && second.isValid());
        QTemporaryDir dir;
        MainModel model;
        QtSerialPortService port(PortMap({{1, first.linkPath()}, {2, second.linkPath()}}));
        Link link(port);
        LinkPresenter linkView(model, link);
        MainController controller(model, link, ProgramEnvironment{dir.path()});

        model.setSelectedIndex("Combo1", 0);
        model.trigger("Combo1");
        QVERIFY(port.isOpen());
        QVERIFY(port.write("A"));
        QCOMPARE(first.readFromProgram(500, 1), QByteArray("A"));

        model.setSelectedIndex("Combo1", 1);
        model.trigger("Combo1");
        QVERIFY(port.isOpen());
        QCOMPARE(port.portNumber(), 2);
        QVERIFY(port.write("B"));
        QCOMPARE(second.readFromProgram(500, 1), QByteArray("B"));
        QCOMPARE(first.readFromProgram(100), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestPortSelection)
#include "tst_portselection.moc"
