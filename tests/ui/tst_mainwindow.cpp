/*
 * Checks the main window against its model in both directions: model changes must show in the
 * widgets, and edits, picks, clicks and page changes must reach the model. Widgets are found by
 * object names that match the model's field and command names, and helper functions read a
 * widget's text, surrounding group box and tab page for comparison with tables of expected values.
 * For each test init() builds a model and then a window on it, left unshown; tests that depend on
 * focus, painting or real visibility show it themselves. The last test builds its own pair to
 * close the window during a waiting command.
 */
#include "app/mainmodel.h"
#include "link/waitms.h"
#include "ui/mainwindow.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <memory>
#include <optional>

using namespace kt;

namespace {
// Returned by both panelOf() and pageOf() when nothing encloses the widget. It is distinct from an
// empty string, which panelOf() returns for a group box without a title.
const QString kNoPanel = QStringLiteral("(none)");
// Expected text of Label10, kept here because it is too long for the table; controls_data() marks
// that row with a null text.
const QString kLegend = QStringLiteral("测点类型： 0-土壤温度 1-环境温度 2-环境湿度 3-土壤水分 4-光照度 "
                                       "5-二氧化碳 6-电压 7-电流 8-酸碱度 9-氨气 "
                                       "10-硫化氢 11-氧气 12-pm2.5 13-土壤温度PT100");

// Gives one comparable string for the kinds of widget the tables list. A widget of another kind, a
// null pointer or a label holding just a pixmap gives an empty string, which is why the rows for
// images expect "". For a multi-line area, line breaks come back as a single \n.
QString textOf(const QWidget* widget) {
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* area = qobject_cast<const QPlainTextEdit*>(widget))
        return area->toPlainText();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return {};
}

// The caption of the nearest panel around the widget.
QString panelOf(const QWidget* widget) {
    // The walk starts at the parent, so a group box passed in reports the panel around it, not its
    // own title.
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* box = qobject_cast<const QGroupBox*>(w))
            return box->title();
    }
    return kNoPanel;
}

// The caption of the nearest tab page holding the widget.
QString pageOf(const QWidget* widget) {
    // A QTabWidget keeps its pages in an internal QStackedWidget. The widget is therefore on a
    // page when its ancestor's parent is such a stack and the stack's parent is the tab widget.
    // For txtReceive the climb meets the inner set first and gives 数据源, not the outer page 记录操作.
    for (const QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget()) {
        const QWidget* stack = w->parentWidget();
        if (auto* tabs = qobject_cast<const QTabWidget*>(stack->parentWidget());
            tabs && qobject_cast<const QStackedWidget*>(stack)) {
            // indexOf() takes a non-const pointer; the widget is not modified.
            return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(w)));
        }
    }
    return kNoPanel;
}

QStringList tabTexts(const QTabWidget* tabs) {
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Asks Qt's accessibility layer for the name an assistive tool would get, which can come from
// elsewhere than the accessibleName property.
QString accessibleNameOf(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// Every text the window shows, with the widget whose font draws it.
QList<std::pair<const QWidget*, QString>> shownTexts(const QWidget& window) {
    // findChildren() returns descendants and leaves out the window itself, so the title is added
    // by hand.
    QList<std::pair<const QWidget*, QString>> texts{{&window, window.windowTitle()}};
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (auto* box = qobject_cast<const QGroupBox*>(widget))
            texts.append({box, box->title()});
        else if (auto* bar = qobject_cast<const QTabBar*>(widget))
            for (int i = 0; i < bar->count(); ++i)
                texts.append({bar, bar->tabText(i)});
        else if (const QString text = textOf(widget); !text.isEmpty())
            texts.append({widget, text});
        // Outside the chain above, so a widget with both a text and a tooltip gives two entries,
        // and an image label without text still gives its tooltip.
        if (!widget->toolTip().isEmpty())
            texts.append({widget, widget->toolTip()});
    }
    return texts;
}

// Answers the message box in front, after noting what it showed.
struct SeenBox {
    QString caption, text, informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool seen = false;
};

void answerMessageBox(SeenBox* seen) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        // No box yet, so try again in 10 ms. The pointer is carried from one attempt to the next,
        // so the SeenBox has to outlive the whole chain of timers.
        QTimer::singleShot(10, [seen] { answerMessageBox(seen); });
        return;
    }
    seen->seen = true;
    seen->caption = box->windowTitle();
    seen->text = box->text();
    seen->informative = box->informativeText();
    seen->icon = box->icon();
    for (QAbstractButton* button : box->buttons())
        seen->buttons << button->text();
    // Comes last because the click ends the box's event loop and hands control back to the code
    // that opened it.
    box->button(QMessageBox::Ok)->click();
}
} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each one and around
// each row of a _data table. The tests can therefore change the model freely.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionAndClientSize();
    void controls_data();
    void controls();
    void fieldLabels_data();
    void fieldLabels();
    void fixedCaptions_data();
    void fixedCaptions();
    void everyFieldHasOneWidget();
    void pagesInOrderOpeningOnRecords();
    void statusPanelLiesBelowTheTabs();
    void hiddenAtStart();
    void visibilityFollowsTheModel();
    void fonts();
    void chineseCaptionsHaveAFont();
    void appendsGoToTheEnd();
    void streamedAppendsRepaintOnceInAWhile();
    void modelTextReachesWidgets();
    void editsReachTheModel();
    void multiLineEditKeepsCursorAndLineBreaks();
    void pickingAPortRunsThePortSelection();
    void typedPortTextSelectsNothing_data();
    void typedPortTextSelectsNothing();
    void secondListHasNoAction();
    void buttonsTriggerTheirCommands();
    void pagesFollowBothWays();
    void indicatorShowsTheImageInFront();
    void messageBoxes_data();
    void messageBoxes();
    void notesShowInTheStatusBar();
    void closingEndsAWaitingCommand();

private:
    template <typename T = QWidget> T* find(const QString& name) {
        // Names are meant to be unique in the window. With more than one match a warning is logged
        // and the first is returned; with none the result is null, so a caller that dereferences
        // it directly relies on the name existing.
        const auto all = m_window->findChildren<T*>(name);
        if (all.size() != 1)
            qWarning() << name << "found" << all.size() << "times";
        return all.value(0);
    }

    std::unique_ptr<MainModel> m_model;
    std::unique_ptr<MainWindow> m_window;
};

void MainWindowTest::init() {
    m_model = std::make_unique<MainModel>();
    // The window is built on the model, so the model comes first here and goes last in cleanup().
    m_window = std::make_unique<MainWindow>(*m_model);
}

void MainWindowTest::cleanup() {
    m_window.reset();
    m_model.reset();
}

void MainWindowTest::captionAndClientSize() {
    QCOMPARE(m_window->windowTitle(), QStringLiteral("KT3650温湿度记录仪-Tarvelin"));
    // Checked before and after showing, because a first layout or the window system could still
    // change the size.
    QCOMPARE(m_window->size(), QSize(717, 625));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->size(), QSize(717, 625));
    // Centred, give or take the window frame.
    const QPoint offset = m_window->geometry().center() - m_window->screen()->availableGeometry().center();
    // The outer size minus the client size is what the frame adds. If it adds 2 x 30 pixels,
    // offsets up to 3 and 31 pass; without a frame one pixel is still allowed for rounding of the
    // centre points.
    const QSize frame = m_window->frameGeometry().size() - m_window->size();
    QVERIFY2(qAbs(offset.x()) <= frame.width() + 1 && qAbs(offset.y()) <= frame.height() + 1,
             qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
    // Sizable: the operator can enlarge it to see the status panel.
    QVERIFY(m_window->maximumHeight() > 625);
    // 625 is the start height, so the operator can go below it as well as above.
    QVERIFY(m_window->minimumHeight() < 625);
}

void MainWindowTest::controls_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("page");

    const QString live = QStringLiteral("实时采集");
    const QString settings = QStringLiteral("仪器设置");
    const QString records = QStringLiteral("记录操作");
    const QString raw = QStringLiteral("数据源");
    const QString processed = QStringLiteral("数据显示");
    // The name serves as the row's tag and as the object name to look up. An empty panel means a
    // group box without a title, while kNoPanel means no group box at all. The page is the
    // innermost one, so widgets in the nested tab set list its captions and those in the command
    // status panel list none.
    const struct {
        const char* name;
        const char* text;
        QString panel;
        QString page;
    } rows[] = {
        {"txtStationID", "2", "", live},
        {"txtStartID", "1", "", live},
        {"txtFunID", "3", "", live},
        {"txtDataLength", "2", "", live},
        {"imgNotConnected", "", "", live},
        {"ImgYellow", "", "", live},
        {"imgConnected", "", "", live},
        {"lblCounter", "0", "", live},
        {"lblCicle", "0", "", live},
        {"lblValue(0)", "温度", "", live},
        {"lblValue(1)", "湿度", "", live},
        {"txtValue1(0)", "0", "", live},
        {"txtValue1(1)", "0", "", live},
        {"lblUnit(0)", "℃", "", live},
        {"lblUnit(1)", "℃", "", live},
        {"comDoOnce", "单次", "数据实时采集操作", live},
        {"cmdOneM", "循环", "数据实时采集操作", live},
        {"cmdStopOnce", "停止", "数据实时采集操作", live},
        {"txtTimerSet(0)", "1000", "数据实时采集操作", live},
        {"Combo1", "COM4", "串口设置", settings},
        {"Combo2", "9600", "串口设置", settings},
        {"cmdCom", "保存", "串口设置", settings},
        {"txtRecInt", "1", "记录时间间隔", settings},
        {"cmdReadInterv", "读参数", "记录时间间隔", settings},
        {"cmdSetRecInt", "写参数", "记录时间间隔", settings},
        {"txtTime(6)", "", "设备时钟", settings},
        {"txtTime(5)", "", "设备时钟", settings},
        {"txtTime(4)", "", "设备时钟", settings},
        {"txtTime(3)", "", "设备时钟", settings},
        {"txtTime(2)", "", "设备时钟", settings},
        {"txtTime(1)", "", "设备时钟", settings},
        {"txtTime(0)", "", "设备时钟", settings},
        {"cmdTimeRead", "读时钟", "设备时钟", settings},
        {"cmdCurrent", "当前时间", "设备时钟", settings},
        {"cmdTimeWrite", "写时钟", "设备时钟", settings},
        {"cmdTimeSync", "同步时钟", "设备时钟", settings},
        {"txtDoADDress", "1", "软件设置", settings},
        {"txtSensor1type", "3", "软件设置", settings},
        {"txtSensor2type", "2", "软件设置", settings},
        {"Label10", nullptr, "软件设置", settings},
        {"cmdSaveSet", "保存设置", "软件设置", settings},
        {"txtRecord", "0", "有效记录总数（及指针）", records},
        {"txtRecPoint", "0", "有效记录总数（及指针）", records},
        {"txtRecPages", "0", "有效记录总数（及指针）", records},
        {"cmdPoint", "读记录信息", "有效记录总数（及指针）", records},
        {"cmdClearRecCount", "清条数", "有效记录总数（及指针）", records},
        {"cmdWriteREC", "清指针", "有效记录总数（及指针）", records},
        {"Command1", "手动记录", "有效记录总数（及指针）", records},
        {"lblSearchAdd", "0", "按记录按条读取（建议数据量较小及记录未中断过的情况下使用）", records},
        {"txtRecCount", "1", "按记录按条读取（建议数据量较小及记录未中断过的情况下使用）", records},
        {"cmdReadOneRec", "单条", "按记录按条读取（建议数据量较小及记录未中断过的情况下使用）", records},
        {"cmdRedall", "按条读取所有记录", "按记录按条读取（建议数据量较小及记录未中断过的情况下使用）",
         records},
        {"Command2", "单页", "按记录按条读取（建议数据量较小及记录未中断过的情况下使用）", records},
        {"CmdReadByPage", "按页读取所有记录", "按记录按条读取（建议数据量较小及记录未中断过的情况下使用）",
         records},
        {"cmdStopGet", "停止", "按记录按条读取（建议数据量较小及记录未中断过的情况下使用）", records},
        {"txtReceive", "", kNoPanel, raw},
        {"Command3", "处理数据", kNoPanel, raw},
        {"Command4", "清空数据", kNoPanel, raw},
        {"PicCounter", "", kNoPanel, raw},
        {"Label5(0)", "已处理", kNoPanel, raw},
        {"lblCountIC", "0", kNoPanel, raw},
        {"Label4(3)", " ", kNoPanel, raw},
        {"Label21", "系统正在读取并转换数据，请耐心等待...", kNoPanel, raw},
        {"txtHaveDone", "", kNoPanel, processed},
        {"cmdDoWithData", "处理并导出EXCEL", kNoPanel, processed},
        {"txtCommand", "", "命令状态", kNoPanel},
        {"txtState", "", "命令状态", kNoPanel},
    };
    for (const auto& row : rows) {
        // The literals are UTF-8 and need explicit decoding. A null text stands for kLegend, which
        // differs from "", a text that really is empty.
        QTest::newRow(row.name) << (row.text ? QString::fromUtf8(row.text) : kLegend) << row.panel
                                << row.page;
    }
}

void MainWindowTest::controls() {
    QFETCH(QString, text);
    QFETCH(QString, panel);
    QFETCH(QString, page);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // Checked before find(), so a missing or doubled name fails with the count instead of going on
    // with a null pointer.
    QCOMPARE(m_window->findChildren<QWidget*>(name).size(), 1);
    const QWidget* widget = find(name);
    QCOMPARE(textOf(widget), text);
    QCOMPARE(panelOf(widget), panel);
    QCOMPARE(pageOf(widget), page);
}

void MainWindowTest::fieldLabels_data() {
    QTest::addColumn<QString>("caption");
    // Captions are compared character for character, including the run of spaces in the one for
    // txtRecCount. txtTime(3) has no row here; hiddenAtStart() expects that field to be hidden.
    const std::pair<const char*, const char*> rows[] = {
        {"txtStationID", "设备地址"},
        {"txtStartID", "起始地址"},
        {"txtFunID", "功能号"},
        {"txtDataLength", "数据长度"},
        {"txtValue1(0)", "温度"},
        {"txtValue1(1)", "湿度"},
        {"txtTimerSet(0)", "定时(ms)"},
        {"Combo1", "串口号"},
        {"Combo2", "波特率"},
        {"txtRecInt", "时间间隔"},
        {"txtTime(6)", "年"},
        {"txtTime(5)", "月"},
        {"txtTime(4)", "日"},
        {"txtTime(2)", "时"},
        {"txtTime(1)", "分"},
        {"txtTime(0)", "秒"},
        {"txtDoADDress", "默认操作设备地址"},
        {"txtSensor1type", "通道1类型"},
        {"txtSensor2type", "通道2类型"},
        {"txtRecord", "条数"},
        {"txtRecPoint", "指针"},
        {"txtRecPages", "页数"},
        {"lblSearchAdd", "起始指针"},
        {"txtRecCount", "正在读取第          页"},
        {"txtCommand", "发送命令"},
        {"txtState", "接收命令"},
    };
    for (const auto& [name, caption] : rows)
        QTest::newRow(name) << QString::fromUtf8(caption);
}

void MainWindowTest::fieldLabels() {
    QFETCH(QString, caption);
    QWidget* field = find(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(field);
    QList<QLabel*> labels;
    // A label belongs to a field when the field is its buddy. The buddy link is followed instead
    // of the position, and more than one label for a field fails as well as none.
    for (QLabel* label : m_window->findChildren<QLabel*>()) {
        if (label->buddy() == field)
            labels << label;
    }
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), caption);
    QCOMPARE(field->accessibleName(), caption);
    // Assistive tools find the caption as the field's name, and the label as what labels it.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
    QVERIFY(face);
    QStringList labelledBy;
    // relations() returns pairs of an accessible object and its relation; with the Label filter
    // these are the objects that label the field.
    for (const auto& [label, relation] : face->relations(QAccessible::Label))
        labelledBy << label->text(QAccessible::Name);
    QVERIFY2(labelledBy.contains(caption), qPrintable(labelledBy.join(u'|')));
    // Except for drop-down lists: on Linux Qt gives those their text as name and the label by relation only.
    if (!qobject_cast<QComboBox*>(field))
        QCOMPARE(face->text(QAccessible::Name), caption);
}

void MainWindowTest::fixedCaptions_data() {
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("caption");
    QTest::newRow("intervalUnit") << "记录时间间隔"
                                  << "秒";
    QTest::newRow("intervalRange") << "记录时间间隔"
                                   << "    值范围：1-9999";
    // The empty panel is the untitled group box on the live page, where the slash stands.
    QTest::newRow("counterSeparator") << ""
                                      << "/";
}

void MainWindowTest::fixedCaptions() {
    QFETCH(QString, panel);
    QFETCH(QString, caption);
    int found = 0;
    for (const QLabel* label : m_window->findChildren<QLabel*>()) {
        // These labels are found by text and panel together instead of by name. The text alone
        // would not do, because the same caption could stand in another panel.
        if (label->text() == caption && panelOf(label) == panel)
            ++found;
    }
    QCOMPARE(found, 1);
}

void MainWindowTest::everyFieldHasOneWidget() {
    // Walks the model's own list of fields, so a field added there without a widget fails here
    // even if the tables above were not extended.
    for (const FieldName field : FieldName::all()) {
        const QString name = field.toString();
        if (m_window->findChildren<QWidget*>(name).size() != 1)
            QFAIL(qPrintable(name + " has no widget of its own"));
    }
}

void MainWindowTest::pagesInOrderOpeningOnRecords() {
    const auto* outer = find<QTabWidget>("SSTab1");
    const auto* inner = find<QTabWidget>("SSTab2");
    QVERIFY(outer && inner);
    QCOMPARE(tabTexts(outer), (QStringList{"实时采集", "仪器设置", "记录操作"}));
    QCOMPARE(tabTexts(inner), (QStringList{"数据显示", "数据源"}));
    // Indexes count from 0: the window opens on the third outer page and the second inner one.
    // Other tests rely on this when they use txtReceive or PicCounter without changing pages.
    QCOMPARE(outer->currentIndex(), 2);
    QCOMPARE(inner->currentIndex(), 1);
    QCOMPARE(pageOf(inner), QStringLiteral("记录操作"));
}

void MainWindowTest::statusPanelLiesBelowTheTabs() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* tabs = find<QTabWidget>("SSTab1");
    QWidget* state = find("txtState");
    QWidget* panel = state->parentWidget();
    QCOMPARE(panelOf(state), QStringLiteral("命令状态"));
    // The panel must not be inside the tab set, since there it would disappear with a page change.
    QVERIFY(!tabs->isAncestorOf(panel));
    const QRect client = m_window->centralWidget()->rect();
    const auto tabBarInView = [&] {
        const QTabBar* bar = tabs->tabBar();
        // The tab bar's corner is translated into the central widget's coordinates, and contains()
        // requires the whole rectangle to lie inside. A bar that is partly scrolled or pushed out
        // therefore counts as not in view.
        const QRect inClient(bar->mapTo(m_window->centralWidget(), QPoint()), bar->size());
        return bar->isVisible() && client.contains(inClient);
    };

    // At the start size the tab set fills the client area; a command's reply scrolls inside, never the tabs.
    QVERIFY(panel->isHidden());
    // One pixel of slack; otherwise the tabs take the whole height, which fits with the panel
    // being hidden at this size.
    QVERIFY(tabs->height() >= client.height() - 1);
    m_model->setCurrentPage(2);
    auto* reply = qobject_cast<QPlainTextEdit*>(state);
    // Far more lines than the area can show, so a layout that grew with its content would push the
    // tab bar out of view.
    for (int line = 0; line < 200; ++line)
        reply->appendPlainText(QStringLiteral("01 03 04 00 00 00 00 FA 33"));
    // Focus changes can make a scroll area move to the focused widget. Going to one field and then
    // another checks that such a move leaves the tab bar where it is.
    find("txtHaveDone")->setFocus();
    find("cmdWriteREC")->setFocus();
    QVERIFY(tabBarInView());
    // The rectangle is that of tab 0. The model was set to page 2 above, so reading page 0 after
    // the click shows that the tab bar was reachable by mouse.
    const QPoint thirdTab = tabs->tabBar()->tabRect(0).center();
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, thirdTab);
    QCOMPARE(m_model->currentPage(), 0);

    // At 1024 x 768 every page shows whole.
    m_window->resize(1024, 768);
    // The layout follows a resize through later events, so this polls. The status bar takes its
    // height out of the 768 pixels and the central widget gets the rest.
    QTRY_COMPARE(m_window->centralWidget()->height(), 768 - m_window->statusBar()->height());
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        // Each outer page is a scroll area. No visible scroll bar in either direction means that
        // the page's content fits without scrolling.
        auto* area = qobject_cast<QScrollArea*>(tabs->currentWidget());
        QVERIFY(area);
        QTRY_VERIFY2(!area->verticalScrollBar()->isVisible(), qPrintable(tabs->tabText(page)));
        QTRY_VERIFY2(!area->horizontalScrollBar()->isVisible(), qPrintable(tabs->tabText(page)));
        QVERIFY(tabBarInView());
    }

    // A tall window shows the panel at its own height and gives the rest to the pages.
    tabs->setCurrentIndex(2);
    m_window->resize(1024, 1400);
    QTRY_VERIFY(panel->isVisible());
    // The panel must not stretch past its preferred height; otherwise it would take room meant for
    // the pages.
    QTRY_VERIFY(panel->height() <= panel->sizeHint().height());
    const QWidget* data = find("SSTab2");
    // Growing from 768 to 1400 adds 632 pixels, and the inner tab set has to be taller than that.
    QVERIFY2(data->height() > 1400 - 768, qPrintable(QString::number(data->height())));
    QVERIFY(tabBarInView());
}

void MainWindowTest::hiddenAtStart() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // isHidden() asks whether this widget itself was hidden, whatever its page does. The clock
    // fields are on a page that is not in front, so isVisible() would be false for txtTime(2) too
    // and could not tell the two apart.
    QVERIFY(find("txtTime(3)")->isHidden());
    QVERIFY(find("PicCounter")->isHidden());
    QVERIFY(!find("txtTime(2)")->isHidden());
    // isVisible() also needs the enclosing pages to be in front, so this confirms the opening
    // pages as well.
    QVERIFY(find("txtReceive")->isVisible());
}

void MainWindowTest::visibilityFollowsTheModel() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QWidget* strip = find("PicCounter");
    m_model->setVisible("PicCounter", true);
    // No waiting here: the window has to follow the model within the call. The strip lies on the
    // page that is in front from the start, so isVisible() is meaningful.
    QVERIFY(strip->isVisible());
    // Both labels appear without a model call of their own.
    QVERIFY(find("lblCountIC")->isVisible());
    QVERIFY(find("Label21")->isVisible());
    m_model->setVisible("PicCounter", false);
    QVERIFY(strip->isHidden());
}

void MainWindowTest::fonts() {
    for (const char* name : {"txtValue1(0)", "txtValue1(1)"}) {
        const QFont font = find(name)->font();
        QCOMPARE(font.pointSize(), 48);
        QVERIFY(font.bold());
        QVERIFY(!find<QLineEdit>(name)->hasFrame());
    }
    for (const char* name : {"lblValue(0)", "lblValue(1)", "lblUnit(0)", "lblUnit(1)"})
        QCOMPARE(find(name)->font().pointSize(), 24);
    QCOMPARE(find("lblCountIC")->palette().color(QPalette::WindowText), QColor(Qt::red));
}

void MainWindowTest::chineseCaptionsHaveAFont() {
    const auto texts = shownTexts(*m_window);
    // Guards against an empty pass: if the gathering found next to nothing, the loop below would
    // succeed without checking anything.
    QVERIFY(texts.size() > 50);
    for (const auto& [widget, text] : texts) {
        // Uses the widget's own font, since two widgets can have different ones. The result
        // depends on the fonts installed on the machine that runs the test.
        const QFontMetrics metrics(widget->font());
        // Converted to whole code points, so a character stored as a surrogate pair is looked up
        // once instead of as two halves.
        for (const char32_t c : text.toUcs4()) {
            if (c == U' ')
                continue;
            if (!metrics.inFontUcs4(c)) {
                // The code is printed in hexadecimal with at least four digits: ℃ gives U+2103 and
                // a slash gives U+002f. The last arg() fills in the text and the name in one pass,
                // so a percent sign inside the text is not taken for a place marker.
                QFAIL(qPrintable(QStringLiteral("no installed font draws '%1' (U+%2) of \"%3\" in %4")
                                     .arg(QString::fromUcs4(&c, 1))
                                     .arg(quint32(c), 4, 16, QLatin1Char('0'))
                                     .arg(text, widget->objectName())));
            }
        }
    }
}

void MainWindowTest::appendsGoToTheEnd() {
    auto* receive = find<QPlainTextEdit>("txtReceive");
    // With undo on, the document would keep a record of the stream of appends.
    QVERIFY(!receive->isUndoRedoEnabled());
    m_model->setText("txtReceive", " 5B 5D");
    QString expected = QStringLiteral(" 5B 5D");

    // Each append adds its chunk at the end; nothing already there is removed or rewritten.
    int rewrites = 0;
    connect(receive->document(), &QTextDocument::contentsChange, this,
            [&](int position, int removed, int added) {
                // characterCount() includes the final paragraph separator, hence the -1. After "
                // 5B 5D" (6 characters, count 7), appending 5 characters at position 6 ends at 11,
                // and the count of 12 less 1 is 11 too. An insertion further up or a removal
                // breaks the rule and is counted.
                if (removed != 0 || position + added != receive->document()->characterCount() - 1)
                    ++rewrites;
            });
    for (int i = 0; i < 3000; ++i) {
        // Each chunk is five characters: i = 0 gives " 00 0" and i = 255 gives " FF 3". With the
        // six at the start, the 3000 chunks make a text of 15006 characters.
        const QString chunk =
            QStringLiteral(" %1 %2").arg(i % 256, 2, 16, QLatin1Char('0')).arg(i % 7).toUpper();
        m_model->appendText("txtReceive", chunk);
        expected += chunk;
    }
    // The model has the text at once; the widget takes the gathered appends on its timer, read-only until
    // then.
    QCOMPARE(m_model->text("txtReceive"), expected);
    QVERIFY(receive->isReadOnly());
    // Read-only ends when the gathered text has been inserted. Until then an edit would work on a
    // display that lags behind the model.
    QTRY_VERIFY(!receive->isReadOnly());
    QCOMPARE(rewrites, 0);
    // The long run of bytes is shown in display lines, which carry no text: each is short, none splits a
    // byte's digits, and joined they are the field's text.
    QVERIFY(receive->document()->blockCount() > 1);
    // With 15006 characters and at most 600 in a line, at least 26 lines are expected. Joining
    // them with nothing in between has to give the model's text back, so the breaks add no
    // characters and lose none.
    const QStringList lines = receive->toPlainText().split(u'\n');
    QCOMPARE(lines.join(QString()), expected);
    for (const QString& line : lines) {
        QVERIFY2(line.size() <= 600, qPrintable(QString::number(line.size())));
        QVERIFY2(line.startsWith(u' '), qPrintable(line.left(20)));
    }
    // An operator's edit writes back the text with the display lines joined and a typed line break as CR LF.
    receive->moveCursor(QTextCursor::End);
    // Real key presses, because the write-back to the model is what is tested; the breaks added
    // for display must not come along with it.
    QTest::keyClicks(receive, QStringLiteral(" 01"));
    QCOMPARE(m_model->text("txtReceive"), expected + QStringLiteral(" 01"));
    QTest::keyClick(receive, Qt::Key_Return);
    QTest::keyClicks(receive, QStringLiteral("x"));
    QCOMPARE(m_model->text("txtReceive"), expected + QStringLiteral(" 01\r\nx"));
    // Setting the long text again after an edit replaces the typed line break. The edit that
    // follows shows that display breaks made by setText() are kept out of the model too.
    m_model->setText("txtReceive", expected);
    QCOMPARE(receive->toPlainText().remove(u'\n'), expected);
    receive->moveCursor(QTextCursor::End);
    QTest::keyClicks(receive, QStringLiteral(" 02"));
    QCOMPARE(m_model->text("txtReceive"), expected + QStringLiteral(" 02"));
    // A new text replaces what still waited.
    m_model->appendText("txtReceive", QStringLiteral(" 01"));
    m_model->setText("txtReceive", QStringLiteral(" 02"));
    // setText() ends the waiting at once, without the timer.
    QVERIFY(!receive->isReadOnly());
    // Long enough for a leftover timer to fire. If the waiting " 01" had not been dropped, it
    // would turn up behind " 02" in this time.
    QTest::qWait(100);
    QCOMPARE(receive->toPlainText(), QStringLiteral(" 02"));

    auto* done = find<QPlainTextEdit>("txtHaveDone");
    m_model->appendText("txtHaveDone", QStringLiteral("2024年05月17日08时30分00秒 25.90 60.00 @1\r\n"));
    m_model->appendText("txtHaveDone", QStringLiteral("2024年05月17日08时31分00秒 25.80 60.10 @2\r\n"));
    // CR LF in the model becomes one line break in the widget. The text ends with a break, so the
    // document has an empty last line.
    QTRY_COMPARE(done->toPlainText(), QStringLiteral("2024年05月17日08时30分00秒 25.90 60.00 @1\n"
                                                     "2024年05月17日08时31分00秒 25.80 60.10 @2\n"));
    // The model keeps its own text; the widget's display does not flow back.
    QCOMPARE(m_model->text("txtHaveDone"), QStringLiteral("2024年05月17日08时30分00秒 25.90 60.00 @1\r\n"
                                                          "2024年05月17日08时31分00秒 25.80 60.10 @2\r\n"));
}

void MainWindowTest::streamedAppendsRepaintOnceInAWhile() {
    m_model->setCurrentPage(2);
    // txtHaveDone is on the first inner page, while the window opens on the second. A widget on a
    // page that is not in front does not paint, so there would be nothing to count.
    m_model->setCurrentInnerPage(0);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* done = find<QPlainTextEdit>("txtHaveDone");
    QVERIFY(done->isVisible());

    // Counts paint events and returns false, so they still reach the area.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    // Earlier updates have to be finished first, so that the count starts with the lines appended
    // below.
    QTRY_VERIFY(done->updatesEnabled());
    // A QPlainTextEdit draws on its viewport, so paint events for the text arrive there and not at
    // the edit itself.
    done->viewport()->installEventFilter(&counter);

    // A decoding pass appends a line and processes events after every record.
    constexpr int kLines = 500;
    for (int i = 0; i < kLines; ++i) {
        m_model->appendText("txtHaveDone",
                            QStringLiteral("2024年05月17日08时30分00秒 25.90 60.00 @%1\r\n").arg(i));
        // Gives timers and repaints a turn after each line, so the window has the chance to paint
        // 500 times.
        QCoreApplication::processEvents();
    }
    // Each line ends in a break, so 500 lines leave an empty block behind the last one: 501 in
    // total.
    QTRY_COMPARE(done->document()->blockCount(), kLines + 1);
    // The area paints again once the lines stop, and did not paint for every line.
    QTRY_VERIFY(done->updatesEnabled());
    QTRY_VERIFY(counter.paints > 0);
    // Fewer than 250 paints for 500 lines. The limit is loose because the real number depends on
    // the speed of the machine.
    QVERIFY2(counter.paints < kLines / 2, qPrintable(QString::number(counter.paints)));
}

void MainWindowTest::modelTextReachesWidgets() {
    m_model->setText("txtRecord", "17");
    QCOMPARE(find<QLineEdit>("txtRecord")->text(), QStringLiteral("17"));
    m_model->setText("lblValue(0)", "土壤水分");
    QCOMPARE(find<QLabel>("lblValue(0)")->text(), QStringLiteral("土壤水分"));
    // The caption above the value also names the value box, so changing the label's text has to
    // change the name assistive tools read.
    QCOMPARE(accessibleNameOf(find("txtValue1(0)")), QStringLiteral("土壤水分"));
    m_model->setText("txtState", "02 03 04 09 E6 17 70 72 5B");
    QCOMPARE(find<QPlainTextEdit>("txtState")->toPlainText(), QStringLiteral("02 03 04 09 E6 17 70 72 5B"));
    m_model->setText("txtState", "");
    QCOMPARE(find<QPlainTextEdit>("txtState")->toPlainText(), QString());
    m_model->setSelectedIndex("Combo2", 1);
    QCOMPARE(find<QComboBox>("Combo2")->currentIndex(), 1);
    QCOMPARE(find<QComboBox>("Combo2")->currentText(), QStringLiteral("19200"));
    // Clearing the selection keeps the text: index -1 still shows "19200". Index and text are
    // separate, and the next step sets a text of its own.
    m_model->setSelectedIndex("Combo2", -1);
    QCOMPARE(find<QComboBox>("Combo2")->currentIndex(), -1);
    QCOMPARE(find<QComboBox>("Combo2")->currentText(), QStringLiteral("19200"));
    m_model->setText("Combo2", "4800");
    QCOMPARE(find<QComboBox>("Combo2")->currentText(), QStringLiteral("4800"));
    // Entry 0 is COM1, so entry 24 is COM25. Nothing is selected at the start even though the box
    // shows COM4, as controls_data() lists.
    QCOMPARE(find<QComboBox>("Combo1")->count(), 25);
    QCOMPARE(find<QComboBox>("Combo1")->itemText(24), QStringLiteral("COM25"));
    QCOMPARE(find<QComboBox>("Combo1")->currentIndex(), -1);
}

void MainWindowTest::editsReachTheModel() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The window opens on the third page; the field has to be on the page in front to take the
    // focus and key presses.
    m_model->setCurrentPage(0);
    auto* station = find<QLineEdit>("txtStationID");
    station->setFocus();
    station->selectAll();
    QTest::keyClicks(station, "17");
    QCOMPARE(m_model->text("txtStationID"), QStringLiteral("17"));
    // Two characters typed, so the cursor stands at 2.
    QCOMPARE(station->cursorPosition(), 2);
    QTest::keyClick(station, Qt::Key_Home);
    QTest::keyClicks(station, "1");
    QCOMPARE(m_model->text("txtStationID"), QStringLiteral("117"));
    // The case that matters is typing in the middle. If the model's change were written back with
    // setText(), the cursor would jump to the end, here 3, instead of staying at 1 behind the
    // typed digit.
    QCOMPARE(station->cursorPosition(), 1);
}

void MainWindowTest::multiLineEditKeepsCursorAndLineBreaks() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_model->setText("txtReceive", " 5B 5D 24");
    auto* receive = find<QPlainTextEdit>("txtReceive");
    receive->setFocus();
    receive->moveCursor(QTextCursor::Start);
    QTest::keyClicks(receive, "AB");
    QCOMPARE(m_model->text("txtReceive"), QStringLiteral("AB 5B 5D 24"));
    // As with the single-line field, a write-back that replaced the text would move the cursor
    // away from the two typed characters.
    QCOMPARE(receive->textCursor().position(), 2);
    QTest::keyClick(receive, Qt::Key_Return);
    // The widget stores the break as a paragraph; the model receives it as CR LF.
    QCOMPARE(m_model->text("txtReceive"), QStringLiteral("AB\r\n 5B 5D 24"));
}

void MainWindowTest::pickingAPortRunsThePortSelection() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_model->setCurrentPage(1);
    QList<std::pair<int, QString>> runs;
    m_model->setCommand("Combo1", [&] {
        // Reads the model from inside the command, because the selection and the text must already
        // be the new ones when the command runs.
        runs.append({m_model->selectedIndex("Combo1"), m_model->text("Combo1")});
    });
    auto* combo = find<QComboBox>("Combo1");
    m_model->setSelectedIndex("Combo1", 1);
    QVERIFY(runs.isEmpty()); // the model's own selection runs nothing by itself
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    // Index 1 is COM2, so one press of Down picks index 2, COM3. The single entry also shows that
    // the command ran once.
    QCOMPARE(runs, (QList<std::pair<int, QString>>{{2, "COM3"}}));
    QCOMPARE(m_model->selectedIndex("Combo1"), 2);
    QCOMPARE(combo->currentText(), QStringLiteral("COM3"));
}

void MainWindowTest::typedPortTextSelectsNothing_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::newRow("portThatIsNoEntry") << "Combo1"
                                       << "COM30";
    // The harder case: the text equals an existing entry, which a combo box could complete or
    // match to that entry.
    QTest::newRow("portThatNamesAnEntry") << "Combo1"
                                          << "COM3";
    QTest::newRow("baudRateThatNamesAnEntry") << "Combo2"
                                              << "19200";
}

// Typed text, Enter included, never selects an entry nor runs the list's command: only a pick does.
void MainWindowTest::typedPortTextSelectsNothing() {
    QFETCH(QString, list);
    QFETCH(QString, typed);
    // value() requires the name to exist, which holds for both lists in the table.
    const FieldName field = FieldName::find(list).value();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_model->setCurrentPage(1);
    int runs = 0;
    // A list without a command is left without one, so runs stays 0 for it and the check at the
    // end holds by itself.
    if (m_model->hasCommand(list))
        m_model->setCommand(list, [&] { ++runs; });
    // Starts with entry 0 selected, so that -1 afterwards shows that typing dropped the selection.
    m_model->setSelectedIndex(field, 0);
    auto* combo = find<QComboBox>(list);
    const int entries = combo->count();
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), typed);
    QCOMPARE(m_model->text(field), typed);
    QCOMPARE(m_model->selectedIndex(field), -1);
    QCOMPARE(combo->currentText(), typed);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Enter);
    // By default an editable QComboBox adds the typed text to its list on Enter. Both keys were
    // pressed, and the number of entries has to stay as it was.
    QCOMPARE(combo->count(), entries);
    QCOMPARE(m_model->text(field), typed);
    QCOMPARE(m_model->selectedIndex(field), -1);
    QCOMPARE(runs, 0);
}

void MainWindowTest::secondListHasNoAction() {
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_model->setCurrentPage(1);
    auto* combo = find<QComboBox>("Combo2");
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    // Down moves by one entry, so arriving at 0 means that nothing was selected before, although
    // the box already showed 9600.
    QCOMPARE(m_model->selectedIndex("Combo2"), 0);
    QCOMPARE(m_model->text("Combo2"), QStringLiteral("9600"));
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(m_model->selectedIndex("Combo2"), 1);
    QCOMPARE(m_model->text("Combo2"), QStringLiteral("19200"));
    QVERIFY(!m_model->hasCommand("Combo2"));
}

void MainWindowTest::buttonsTriggerTheirCommands() {
    QStringList triggered;
    const auto buttons = m_window->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 38); // 28 of the recorder, 6 of the archive panel, "保存场所", 3 of the bus scan
    for (const QPushButton* button : buttons) {
        const QString name = button->objectName();
        // Replaces whatever command the button had, so the click below records a name and runs
        // nothing else. The name is copied into the lambda because the loop variable is gone when
        // the click comes.
        m_model->setCommand(name, [&triggered, name] { triggered << name; });
    }
    QStringList expected;
    for (QPushButton* button : buttons) {
        button->click();
        expected << button->objectName();
    }
    // Comparing the ordered lists catches a button without effect, one that triggers twice and one
    // wired to another button's command.
    QCOMPARE(triggered, expected);
}

void MainWindowTest::pagesFollowBothWays() {
    auto* outer = find<QTabWidget>("SSTab1");
    auto* inner = find<QTabWidget>("SSTab2");
    // First the model leads and the tabs follow, then the tab bars lead and the model follows. The
    // second half moves to index 1, so it cannot pass on values left from the first.
    m_model->setCurrentPage(0);
    QCOMPARE(outer->currentIndex(), 0);
    m_model->setCurrentInnerPage(0);
    QCOMPARE(inner->currentIndex(), 0);
    outer->tabBar()->setCurrentIndex(1);
    QCOMPARE(m_model->currentPage(), 1);
    inner->tabBar()->setCurrentIndex(1);
    QCOMPARE(m_model->currentInnerPage(), 1);
}

void MainWindowTest::indicatorShowsTheImageInFront() {
    m_model->setCurrentPage(0);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The colours are checked against the names below, so a swapped image fails here.
    QWidget* red = find("imgNotConnected");
    QWidget* yellow = find("ImgYellow");
    QWidget* green = find("imgConnected");
    for (QWidget* image : {red, yellow, green}) {
        QCOMPARE(image->size(), QSize(16, 16));
        QCOMPARE(image->toolTip(), QStringLiteral("数据采集通讯状态指示"));
        // All three lie at the same place, so showing one at a time looks like a single lamp
        // changing colour.
        QCOMPARE(image->mapTo(m_window.get(), QPoint()), red->mapTo(m_window.get(), QPoint()));
    }
    const auto colourOf = [](QWidget* image) {
        // Samples the middle of the 16 x 16 image, away from its edge.
        return qobject_cast<QLabel*>(image)->pixmap().toImage().pixelColor(8, 8);
    };
    // Ranges instead of exact values, so a shade may change while the three stay distinguishable:
    // yellow needs green above 180, red needs it below 150.
    QVERIFY(colourOf(red).red() > 200 && colourOf(red).green() < 150);
    QVERIFY(colourOf(yellow).red() > 200 && colourOf(yellow).green() > 180 && colourOf(yellow).blue() < 150);
    QVERIFY(colourOf(green).green() > 150 && colourOf(green).red() < 150);

    QVERIFY(red->isVisible() && !yellow->isVisible() && !green->isVisible());
    m_model->bringToFront(Indicator::Yellow);
    QVERIFY(!red->isVisible() && yellow->isVisible() && !green->isVisible());
    m_model->bringToFront(Indicator::Connected);
    QVERIFY(!red->isVisible() && !yellow->isVisible() && green->isVisible());
    m_model->bringToFront(Indicator::NotConnected);
    QVERIFY(red->isVisible() && !yellow->isVisible() && !green->isVisible());
}

void MainWindowTest::messageBoxes_data() {
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expectedCaption");
    // Both icon types are carried as int in the table; messageBoxes() casts the first back to the
    // model's type and compares the second with what the box had.
    QTest::newRow("noIcon") << int(Message::Icon::None) << int(QMessageBox::NoIcon) << "System Prompted"
                            << "System Prompted";
    QTest::newRow("information") << int(Message::Icon::Information) << int(QMessageBox::Information) << "提示"
                                 << "提示";
    QTest::newRow("warning") << int(Message::Icon::Warning) << int(QMessageBox::Warning)
                             << "System Information"
                             << "System Information";
    QTest::newRow("critical") << int(Message::Icon::Critical) << int(QMessageBox::Critical) << "系统出错提示"
                              << "系统出错提示";
    // A message without a caption takes the window's title.
    QTest::newRow("noCaption") << int(Message::Icon::None) << int(QMessageBox::NoIcon) << ""
                               << "KT3650温湿度记录仪-Tarvelin";
}

void MainWindowTest::messageBoxes() {
    QFETCH(int, icon);
    QFETCH(int, expected);
    QFETCH(QString, caption);
    QFETCH(QString, expectedCaption);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    SeenBox seen;
    // Has to be queued before showMessage(), which does not return until the box is closed. The
    // timer fires inside the box's event loop and closes it from there.
    QTimer::singleShot(0, [&seen] { answerMessageBox(&seen); });
    m_model->showMessage({caption, QStringLiteral("Selected serial port has been used by other devices!"),
                          Message::Icon(icon), QStringLiteral("COM3: Permission denied")});
    // Without this, a showMessage() that opened nothing would fail below on empty texts and hide
    // the real reason.
    QVERIFY(seen.seen);
    QCOMPARE(seen.caption, expectedCaption);
    QCOMPARE(seen.text, QStringLiteral("Selected serial port has been used by other devices!"));
    QCOMPARE(seen.informative, QStringLiteral("COM3: Permission denied"));
    QCOMPARE(int(seen.icon), expected);
    QCOMPARE(seen.buttons.size(), 1);
    QVERIFY(!QApplication::activeModalWidget());
}

void MainWindowTest::notesShowInTheStatusBar() {
    const QString text = QStringLiteral("未找到设置文件 comm.set，使用默认设置");
    m_model->note(text);
    // The note carries the time it was made.
    const QString stamped = timedNote(m_model->lastNoteTime(), text);
    // The stamp adds nine characters to the text. The time comes from the model, so the comparison
    // does not depend on the clock at the moment of checking.
    QCOMPARE(stamped.size(), text.size() + 9);
    QCOMPARE(m_window->findChild<QLabel*>("lblNote")->text(), stamped);
    // A window created after the note still shows it, so the note has to be taken from the model
    // at construction and not just from a change signal.
    MainWindow later(*m_model);
    QCOMPARE(later.findChild<QLabel*>("lblNote")->text(), stamped);
}

void MainWindowTest::closingEndsAWaitingCommand() {
    // Declared before the model and the window, since the command and the close callback refer to
    // it by reference.
    Waiter waiter;
    bool closed = false;
    // Three outcomes are kept apart: empty if the command did not get to the end, true if the wait
    // ran its full time and false if it was cut short.
    std::optional<bool> waitCompleted;
    MainModel model;
    MainWindow window(model, [&] {
        closed = true;
        waiter.shutdown();
    });
    // 600000 ms is ten minutes, far longer than the test is meant to take, so the wait ends
    // through shutdown() and not by running out.
    model.setCommand("cmdTimeRead", [&] { waitCompleted = waiter.WaitMs(600000); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTimer::singleShot(0, [&] { window.findChild<QPushButton*>("cmdTimeRead")->click(); });
    // The click at 0 ms enters the wait first. The close at 50 ms can take place only if the wait
    // goes on processing events.
    QTimer::singleShot(50, [&] { window.close(); });
    // The program's event loop ends while the command waits inside it; the test's timeout bounds this.
    QApplication::exec();
    QVERIFY(closed);
    // The wait has to have returned, and with false, before exec() came back. A command still
    // waiting would leave the optional empty.
    QCOMPARE(waitCompleted, std::optional<bool>(false));
    QVERIFY(!window.isVisible());
}

// As the test class is defined in this .cpp, its generated moc code is included here.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
