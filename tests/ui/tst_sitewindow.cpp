// "扫描站号" and the register's list in the window, shown, against the simulator serving stations 1, 5 and 9
// on a pty: the buttons run the scan, the stations come with check boxes, the operator's checks decide what
// "登记所选" registers, and the list on the records page, read as it opens, sets the station; it and the list
// of "查看档案" show each recorder's clock zone.
#include "archive/archive.h"
#include "tests/support/programrig.h"
#include "ui/mainwindow.h"

#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace kt;

class TestSiteWindow : public QObject {
    Q_OBJECT
private slots:
    void scanRegisterAndPickInTheWindow() {
        ProgramRig rig;
        QVERIFY2(rig.start({"--station", "1,5,9", "--records", "12"}), qPrintable(rig.why));
        rig.controller->site().setScanRange(1, 10);
        MainWindow window(rig.model, [&rig] { rig.controller->shutdown(); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        rig.model.setCurrentPage(1);

        auto* scan = window.findChild<QPushButton*>("cmdBusScan");
        auto* bar = window.findChild<QProgressBar*>("prgBusScan");
        auto* list = window.findChild<QListWidget*>("lstScanStations");
        QVERIFY(scan && bar && list);
        QVERIFY(!bar->isVisible());
        bool barShown = false;
        bool buttonDisabled = false;
        QObject::connect(&rig.model, &MainModel::textChanged, [&](const QString& name, const QString&) {
            if (name == u"prgBusScan") {
                barShown = barShown || bar->isVisible();
                buttonDisabled = buttonDisabled || !scan->isEnabled();
            }
        });
        scan->click();
        QVERIFY(barShown);
        QVERIFY(buttonDisabled);
        QVERIFY(scan->isEnabled());
        QCOMPARE(list->count(), 3);
        for (int row = 0; row < 3; ++row) {
            QVERIFY(list->item(row)->flags().testFlag(Qt::ItemIsUserCheckable));
            QCOMPARE(list->item(row)->checkState(), Qt::Checked);
        }
        QCOMPARE(bar->value(), 10);
        list->item(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(rig.model.checkedRows("lstScanStations"), (QList<int>{0, 2}));
        window.findChild<QPushButton*>("cmdScanRegister")->click();
        Archive archive(ArchiveLocation::sqlite(rig.file("archive.sqlite")));
        const ArchiveRegister site = archive.registeredRecorders();
        QCOMPARE(site.recorders.size(), 2);
        QCOMPARE(site.recorders.at(1).station, 9);
        QVERIFY(list->item(2)->text().endsWith(QStringLiteral("（已登记为“COM1-9号站”）")));
        QCOMPARE(list->item(2)->checkState(), Qt::Unchecked);

        rig.model.setCurrentPage(2);
        auto* recorders = window.findChild<QComboBox*>("cboRecorder(1)");
        QVERIFY(recorders && !recorders->isEditable());
        QVERIFY(!recorders->accessibleName().isEmpty());
        QCOMPARE(recorders->count(), 2);
        // Another PC registers a recorder whose clock it set at UTC-05:00, sets it an hour forward at
        // UTC-04:00 and archives a record from either side: the lists show them once they open.
        const std::int64_t setAt = QDateTime(QDate(2026, 3, 8), QTime(7, 0), Qt::UTC).toSecsSinceEpoch();
        QVERIFY(
            archive.addClockSetting("远端", {setAt - 86400, setAt - 86400 - 5 * 3600, -5 * 3600, "写时钟"})
                .ok);
        QVERIFY(archive.registerRecorder({"远端", "tcp://192.0.2.7:4001", 3, 9600, -1, -1, {}}, &rig.why));
        RecordTable table;
        table.channelTypes = {1, 2};
        table.numbers = {1, 2};
        table.times = {setAt - 5 * 3600 - 60, setAt - 4 * 3600 + 60};
        table.values = {{2000, 2010}, {5000, 5010}};
        QVERIFY(archive.addClockSetting("远端", {setAt, setAt - 4 * 3600, -4 * 3600, "写时钟"}).ok);
        QVERIFY(archive.import("远端", table).ok);
        QCOMPARE(recorders->count(), 2);
        recorders->showPopup();
        QCOMPARE(recorders->count(), 3);
        QCOMPARE(recorders->itemText(2), QStringLiteral("远端（tcp://192.0.2.7:4001，3号站，UTC-04:00）"));
        recorders->hidePopup();
        auto* archived = window.findChild<QComboBox*>("cboArchiveRecorder");
        QVERIFY(archived && !archived->accessibleName().isEmpty());
        archived->showPopup();
        QCOMPARE(archived->count(), 1);
        QCOMPARE(archived->itemText(0),
                 QStringLiteral("远端（2026-03-08 01:59 UTC-05:00 至 2026-03-08 03:01 UTC-04:00）"));
        archived->hidePopup();
        QCOMPARE(recorders->currentIndex(), -1); // station 2 is not registered
        recorders->setFocus();
        QTest::keyClick(recorders, Qt::Key_Down);
        QTest::keyClick(recorders, Qt::Key_Down);
        QCOMPARE(rig.model.text("txtStationID"), QStringLiteral("9"));
        QCOMPARE(window.findChild<QComboBox*>("cboRecorder(0)")->currentIndex(), 1);
        QCOMPARE(recorders->currentText(), rig.model.items("cboRecorder(1)").at(1));
    }
};

QTEST_MAIN(TestSiteWindow)
#include "tst_sitewindow.moc"
