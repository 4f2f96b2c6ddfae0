/*
 * Runs the real main window on a real model, link and controller, with a fake serial port and a
 * temporary folder in place of hardware and user data. Each test drives one side, either the model
 * or a widget, and checks the other, so both directions of the binding are covered. Every object
 * is rebuilt before each test and each data row, so no model state or port mapping carries over.
 * Only the timer that answers message boxes runs through the whole set. Tests that ask whether a
 * widget is visible must show the window first, because a child of a hidden window counts as
 * hidden.
 */
#include "app/linkpresenter.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "link/link.h"
#include "tests/support/fakeserialport.h"
#include "ui/mainwindow.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace kt;

// What the window adds to the model's state: fields that follow their widget whatever set the text, stale
// values greyed with their tool tip, the port state in the status bar, disabled commands and the busy
// cursor, the download progress, the port detection list, and the centred counter fields.
class TestWindowStatus : public QObject {
    Q_OBJECT

    template <typename T = QWidget> T* find(const QString& name) { return m_window->findChild<T*>(name); }

    // Declared in the order of dependence: the link refers to the port, the presenter and
    // controller to the model and link, and the window to the model. A new member belongs after
    // whatever it refers to, and needs its place in init() and cleanup() too.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainModel> m_model;
    std::unique_ptr<FakeSerialPort> m_port;
    std::unique_ptr<Link> m_link;
    std::unique_ptr<LinkPresenter> m_linkView;
    std::unique_ptr<MainController> m_controller;
    std::unique_ptr<MainWindow> m_window;
    // Messages the model raised since the current init(), so a test can require that none came.
    QList<Message> m_messages;
    QTimer m_boxCloser; // answers the message boxes the window shows

private slots:
    // A modal box runs its own event loop inside the call that opened it, so the test cannot go on
    // to answer it. The timer still fires in that loop and clicks OK for it.
    void initTestCase() {
        connect(&m_boxCloser, &QTimer::timeout, this, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Ok)->click();
        });
        m_boxCloser.start(20);
    }

    // Builds from the bottom up, as each constructor takes references to objects made earlier. The
    // window comes last, when the controller has already been set up on the model.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_model = std::make_unique<MainModel>();
        m_port = std::make_unique<FakeSerialPort>();
        m_link = std::make_unique<Link>(*m_port);
        m_linkView = std::make_unique<LinkPresenter>(*m_model, *m_link);
        m_controller = std::make_unique<MainController>(*m_model, *m_link, ProgramEnvironment{m_dir->path()});
        m_window = std::make_unique<MainWindow>(*m_model);
        m_messages.clear();
        connect(m_model.get(), &MainModel::messageRaised, this,
                [this](const Message& m) { m_messages << m; });
    }

    // Takes the objects down in the reverse order, so nothing outlives what it refers to.
    // Resetting an empty pointer does nothing, which lets a test destroy the window itself. The
    // folder stays until the next init() replaces it.
    void cleanup() {
        m_window.reset();
        m_controller.reset();
        m_linkView.reset();
        m_link.reset();
        m_port.reset();
        m_model.reset();
    }

    // ---- fields follow their widget

    void programmaticTextReachesTheModel_data() {
        QTest::addColumn<QString>("field");
        for (const char* name :
             {"txtStationID", "txtStartID", "txtFunID", "txtDataLength", "txtTimerSet(0)", "txtRecInt",
              "txtTime(6)", "txtTime(0)", "txtDoADDress", "txtSensor1type", "txtSensor2type", "txtRecord",
              "txtRecPoint", "txtRecPages", "txtRecCount", "txtCommand", "txtValue1(0)"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Checks the binding in both directions for one field and counts the model's change signals,
    // to show that neither side answers the other's update with a second one.
    void programmaticTextReachesTheModel() {
        QFETCH(QString, field);
        auto* edit = find<QLineEdit>(field);
        QVERIFY(edit);
        int changes = 0;
        // Counts signals for the tested field alone; a change that spreads to another field does
        // not disturb the count.
        connect(m_model.get(), &MainModel::textChanged, this,
                [&](const QString& name) { changes += name == field; });
        // QLineEdit::setText emits textChanged but not textEdited, so a binding that listened only
        // for typing would miss this.
        edit->setText(QStringLiteral("12"));
        QCOMPARE(m_model->text(FieldName::find(field).value()), QStringLiteral("12"));
        QCOMPARE(changes, 1); // no echo back and forth
        QCOMPARE(edit->text(), QStringLiteral("12"));
        // Now from the model to the widget. The count goes from 1 to exactly 2; a widget that
        // reported the new text back as a change would make it 3.
        m_model->setText(FieldName::find(field).value(), QStringLiteral("7"));
        QCOMPARE(edit->text(), QStringLiteral("7"));
        QCOMPARE(changes, 2);
    }

    // An accessibility client (a screen reader, dictation, a test robot) sets the text through the field's
    // accessible interface; the save then uses what the field shows.
    void accessibleTextIsWhatTheSaveUses() {
        auto* type1 = find<QLineEdit>("txtSensor1type");
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(type1);
        QVERIFY(face);
        face->setText(QAccessible::Value, QStringLiteral("5"));
        QCOMPARE(type1->text(), QStringLiteral("5"));
        // The second field goes through the editable text interface, another route assistive tools
        // use. Replacing from 0 to the current length swaps the whole text, whatever the field
        // held before.
        QAccessibleEditableTextInterface* editable =
            QAccessible::queryAccessibleInterface(find<QLineEdit>("txtDoADDress"))->editableTextInterface();
        QVERIFY(editable);
        editable->replaceText(0, find<QLineEdit>("txtDoADDress")->text().size(), QStringLiteral("12"));
        QCOMPARE(find<QLineEdit>("txtDoADDress")->text(), QStringLiteral("12"));
        m_model->trigger("cmdSaveSet");
        QFile saved(m_dir->filePath("ModSet.set"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The 5 and the 12 are the two values set above through accessibility; the 2 between them
        // is not set by this test.
        QCOMPARE(saved.readAll(), QByteArray("5,2,12\r\n"));
        // Saving also carries the address into the station field, which the test never writes
        // itself.
        QCOMPARE(m_model->text("txtStationID"), QStringLiteral("12"));
    }

    // Text that matches no list entry must clear the model's selection: index 2 becomes -1.
    // Otherwise the model would still report a port that the text no longer names.
    void programmaticPortTextSelectsNothing() {
        auto* combo = find<QComboBox>("Combo1");
        m_model->setSelectedIndex("Combo1", 2);
        QCOMPARE(combo->currentIndex(), 2);
        combo->lineEdit()->setText(QStringLiteral("COM9x"));
        QCOMPARE(m_model->text("Combo1"), QStringLiteral("COM9x"));
        QCOMPARE(m_model->selectedIndex("Combo1"), -1);
    }

    void multiLineAreasFollowTooByProgram() {
        auto* area = m_window->findChild<QPlainTextEdit*>("txtReceive");
        area->setPlainText(QStringLiteral(" 5B 5D"));
        QCOMPARE(m_model->text("txtReceive"), QStringLiteral(" 5B 5D"));
    }

    // ---- stale values, tool tips

    void staleValuesAreGreyedWithTheirToolTip() {
        auto* value = find<QLineEdit>("txtValue1(0)");
        const QColor normal = value->palette().color(QPalette::Active, QPalette::Text);
        // The expected grey comes from the widget's own disabled palette, so the test holds under
        // any style whose two colours differ.
        const QColor grey = value->palette().color(QPalette::Disabled, QPalette::Text);
        // With equal colours the comparisons below would pass without showing anything.
        QVERIFY(normal != grey);
        m_model->setToolTip("txtValue1(0)",
                            QStringLiteral("此值读取于 08:00:00，最近一次读取（08:01:10）未得到新值"));
        m_model->setStale("txtValue1(0)", true);
        QCOMPARE(value->palette().color(QPalette::Active, QPalette::Text), grey);
        QCOMPARE(value->toolTip(), QStringLiteral("此值读取于 08:00:00，最近一次读取（08:01:10）未得到新值"));
        m_model->setStale("txtValue1(0)", false);
        QCOMPARE(value->palette().color(QPalette::Active, QPalette::Text), normal);
        // A field with a palette of its own gets it back.
        auto* counter = find<QLabel>("lblCountIC");
        m_model->setStale("lblCountIC", true);
        m_model->setStale("lblCountIC", false);
        QCOMPARE(counter->palette().color(QPalette::WindowText), QColor(Qt::red));
    }

    // List indexes start at 0 and port numbers at 1, so index 2 is COM3, the port mapped to the
    // device. The mapping is set before the selection that the tool tip is read after.
    void portListToolTipNamesTheDevice() {
        m_port->mapDevice(3, QStringLiteral("/dev/ttyUSB0"));
        m_model->setSelectedIndex("Combo1", 2);
        QCOMPARE(find<QComboBox>("Combo1")->toolTip(), QStringLiteral("COM3 → /dev/ttyUSB0"));
    }

    // ---- status bar

    void portStateStaysInTheStatusBar() {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto* state = find<QLabel>("lblPortState");
        QVERIFY(state);
        QCOMPARE(state->parentWidget(), m_window->statusBar());
        QCOMPARE(state->text(), QStringLiteral("串口未打开"));
        QCOMPARE(state->accessibleName(), QStringLiteral("串口状态"));
        m_model->setSelectedIndex("Combo1", 0);
        m_model->trigger("Combo1");
        QCOMPARE(state->text(), QStringLiteral("COM1 → fake1 9600 已打开"));
        // A note does not hide it.
        m_model->note(QStringLiteral("通讯进行中，“单次”未执行"));
        QVERIFY(state->isVisible());
        // Only the end is compared, since the note starts with the time of day; the leading space
        // is the one after that time.
        QVERIFY(find<QLabel>("lblNote")->text().endsWith(QStringLiteral(" 通讯进行中，“单次”未执行")));
    }

    // A long note at the window's first size, as at a first start: it wraps in full beside the port's
    // state, neither clipped nor running under it, and a command that starts empties it.
    void longNoteShowsWholeBesideThePortState() {
        // A port that fails to open gives the status bar a state text with the reason, so the note
        // has to share the width with a longer label.
        m_port->setOpenable(false, QStringLiteral("Permission denied"));
        m_model->setSelectedIndex("Combo1", 0);
        m_model->trigger("Combo1");
        // The run of 40 letters has no place to break, and arg() puts the folder in for all three
        // %1 marks, which makes the note several lines long.
        const QString folder =
            QStringLiteral("/home/operator/.local/share/Tarvelin/kt3650/") + QString(40, u'x');
        m_model->note(
            QStringLiteral("程序文件夹：%1（用户数据文件夹）；未找到设置文件 %1/comm.set，使用默认设置；"
                           "未找到设置文件 %1/ModSet.set，使用默认设置")
                .arg(folder));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto* note = find<QLabel>("lblNote");
        auto* state = find<QLabel>("lblPortState");
        QVERIFY(note && state);
        QVERIFY(state->text().startsWith(QStringLiteral("串口未打开")));
        QVERIFY(note->text().endsWith(QStringLiteral("ModSet.set，使用默认设置")));
        // The layout settles in the event loop after the window is shown, so this check and the
        // height check retry instead of reading once.
        QTRY_VERIFY(note->isVisible());
        QVERIFY(note->geometry().right() < state->geometry().left());
        // heightForWidth gives the height the wrapped text needs at the label's present width;
        // anything less would cut off lines.
        QTRY_VERIFY2(
            note->height() >= note->heightForWidth(note->width()),
            qPrintable(
                QStringLiteral("%1 < %2").arg(note->height()).arg(note->heightForWidth(note->width()))));
        // The status bar is as high as the note's lines, and the window keeps its size.
        QVERIFY(m_window->statusBar()->height() <= note->height() + 2 * note->fontMetrics().lineSpacing());
        // The first size must survive the note: a wrapped label could otherwise push the window
        // larger.
        QCOMPARE(m_window->size(), QSize(717, 625));
        QCOMPARE(note->accessibleName(), QStringLiteral("状态说明"));
        m_model->clearNote();
        QCOMPARE(note->text(), QString());
    }

    // An assistive tool reads the note itself, not only the label's name: a refused command's note is the
    // label's accessible description, and a cleared note leaves none.
    void assistiveToolsReadTheNote() {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto* note = find<QLabel>("lblNote");
        QVERIFY(note);
        // No port has been opened in this test, so the command is refused and leaves its reason as
        // the note.
        m_model->trigger("comDoOnce");
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(note);
        QVERIFY(reader);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("状态说明"));
        QVERIFY2(
            reader->text(QAccessible::Description).endsWith(QStringLiteral(" 串口未打开，“单次”未发送请求")),
            qPrintable(reader->text(QAccessible::Description)));
        // The same interface is asked again after clearing, so the description has to follow the
        // label and not keep its first value.
        m_model->clearNote();
        QCOMPARE(reader->text(QAccessible::Description), QString());
    }

    void noteTime_data() {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("morning") << QDateTime(QDate(2025, 3, 2), QTime(7, 42, 10)) << "07:42:10 通讯进行中";
        // The 999 milliseconds show that the time is cut and not rounded: 19:05:09.999 stays
        // 19:05:09. The hour, minute and second keep their leading zeros.
        QTest::newRow("evening") << QDateTime(QDate(2025, 3, 2), QTime(19, 5, 9, 999))
                                 << "19:05:09 通讯进行中";
    }

    // Passes a fixed time to the formatting function, so the result does not depend on the clock.
    void noteTime() {
        QFETCH(QDateTime, time);
        QFETCH(QString, text);
        QCOMPARE(timedNote(time, QStringLiteral("通讯进行中")), text);
    }

    // ---- long commands

    void disabledCommandDisablesItsButton() {
        auto* button = find<QPushButton>("cmdTimeWrite");
        int runs = 0;
        // Puts a counter in place of the command, so that clicking the button writes nothing to a
        // device.
        m_model->setCommand("cmdTimeWrite", [&runs] { ++runs; });
        m_model->setCommandEnabled("cmdTimeWrite", false);
        QVERIFY(!button->isEnabled());
        // click() on a disabled button does nothing, so the count must stay at 0 until the command
        // is enabled again.
        button->click();
        QCOMPARE(runs, 0);
        m_model->setCommandEnabled("cmdTimeWrite", true);
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(runs, 1);
    }

    void busyModelShowsABusyCursor() {
        // The override cursor belongs to the whole application and is null when none is set. One
        // left over from an earlier test would show up here.
        QVERIFY(!QApplication::overrideCursor());
        m_model->setBusy(true);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        m_model->setBusy(false);
        QVERIFY(!QApplication::overrideCursor());
        // A window closed while busy leaves no cursor behind.
        m_model->setBusy(true);
        // The window goes while the model is still busy, so no setBusy(false) comes to remove the
        // cursor; the window has to take it back as it is destroyed.
        m_window.reset();
        QVERIFY(!QApplication::overrideCursor());
    }

    // ---- progress strip

    void stripShowsTotalAndBar() {
        m_window->show();
        // The strip sits inside a panel and an inner page; both must be showing before isVisible()
        // can tell whether the strip itself is hidden.
        m_model->setVisible("PicCounter", true);
        m_model->setCurrentInnerPage(1);
        auto* total = find<QLabel>("lblCountTotal");
        auto* bar = find<QProgressBar>("barCounter");
        QVERIFY(total && bar);
        QVERIFY(!total->isVisible() && !bar->isVisible());
        m_model->setText("lblCountIC", "5");
        // The call takes the value first and the total second: 5 of 13 gives the label "/ 13" and
        // a bar at 5 with a maximum of 13.
        m_model->setProgress(5, 13);
        QCOMPARE(total->text(), QStringLiteral("/ 13"));
        QVERIFY(total->isVisible() && bar->isVisible());
        QCOMPARE(bar->maximum(), 13);
        QCOMPARE(bar->value(), 5);
        QCOMPARE(find<QLabel>("Label5(0)")->text(), QStringLiteral("已处理"));
        // A total of 0 means there is no progress to show, and both widgets hide again.
        m_model->setProgress(0, 0);
        QVERIFY(!total->isVisible() && !bar->isVisible());
    }

    // ---- port detection

    void detectedDevicesAreListedAndPicked() {
        m_window->show();
        m_model->setCurrentPage(1);
        QVERIFY(!find("FrameDevices")->isVisible());
        // Fixed devices replace the search of the PC's ports, so the result is the same on every
        // machine. The second has a path and nothing else, and its list entry is then the bare
        // path.
        m_controller->serialDevices().setDetector([] {
            return QList<SerialDevice>{
                {"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI-port0", "FTDI", "FT232R", "A1"},
                {"/dev/ttyS0", {}, {}, {}, {}}};
        });
        QTest::mouseClick(find<QPushButton>("cmdDetectPorts"), Qt::LeftButton);
        QVERIFY(find("FrameDevices")->isVisible());
        auto* list = find<QListWidget>("lstSerialDevices");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QStringLiteral("/dev/ttyS0"));
        // Index 1 is COM2, the port that the picked device is to be assigned to.
        m_model->setSelectedIndex("Combo1", 1);
        list->setCurrentRow(1);
        QCOMPARE(m_model->selectedIndex("lstSerialDevices"), 1);
        // Emits the signal that a double click or Enter would cause. It maps the device to the
        // selected port and also opens that port, as the status text below shows.
        emit list->itemActivated(list->item(1));
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(m_port->deviceFor(2), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(find<QLabel>("lblPortState")->text(), QStringLiteral("COM2 → /dev/ttyS0 9600 已打开"));
        QCOMPARE(find<QPushButton>("cmdUseDevice")->text(), QStringLiteral("设为所选串口号的设备"));
        QCOMPARE(find<QPushButton>("cmdDetectPorts")->text(), QStringLiteral("检测串口"));
    }

    // ---- layout

    void counterFieldsAreCentred_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("txtRecord") << "txtRecord";
        QTest::newRow("txtRecPoint") << "txtRecPoint";
        QTest::newRow("txtRecPages") << "txtRecPages";
    }

    void counterFieldsAreCentred() {
        QFETCH(QString, field);
        // The mask drops the vertical part of the alignment, which would otherwise make the
        // comparison fail.
        QCOMPARE(find<QLineEdit>(field)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    void clockOffsetLineIsInTheClockPanel() {
        auto* offset = find<QLabel>("lblClockOffset");
        QVERIFY(offset);
        // Climbs from the label to the nearest enclosing group box and compares that one's title;
        // the break keeps boxes further out from being compared.
        for (QWidget* w = offset->parentWidget(); w; w = w->parentWidget()) {
            if (auto* box = qobject_cast<QGroupBox*>(w)) {
                QCOMPARE(box->title(), QStringLiteral("设备时钟"));
                break;
            }
        }
        m_model->setText("lblClockOffset", QStringLiteral("仪器比电脑慢 12 秒"));
        QCOMPARE(offset->text(), QStringLiteral("仪器比电脑慢 12 秒"));
        // Marked: in red, and as it was once the mark is gone.
        const QColor before = offset->palette().color(QPalette::WindowText);
        // The colour was taken before marking, so removing the mark must bring back the label's
        // own colour and not just any colour other than red.
        m_model->setMarked("lblClockOffset", true);
        QCOMPARE(offset->palette().color(QPalette::WindowText), QColor(0xc0, 0x00, 0x00));
        m_model->setMarked("lblClockOffset", false);
        QCOMPARE(offset->palette().color(QPalette::WindowText), before);
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestWindowStatus)
#include "tst_windowstatus.moc"
