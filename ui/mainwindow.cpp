#include "ui/mainwindow.h"

#include "ui/messagebox.h"

#include "app/languagesetting.h"
#include "app/mainmodel.h"
#include "model/programtitle.h"
#include "model/sitesetting.h"
#include "ui/archivepanel.h"
#include "ui/captionwithfield.h"
#include "ui/modelbinding.h"
#include "ui/sitewidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadialGradient>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::MainWindow)
};

// The status line's note: as wide as the status bar leaves it, and as high as its text needs at that
// width, so that a long note wraps instead of running under the port's state. QStatusBar's layout asks
// no height for a width, so the label answers its height for the width it has.
class NoteLabel : public QLabel {
public:
    NoteLabel() {
        setWordWrap(true);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {0, neededHeight()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return false; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (event->size().width() != event->oldSize().width() && height() != neededHeight())
            updateGeometry();
    }

private:
    // One line until the layout has given the label its width: a height for a few pixels' width would
    // make the window grow.
    int neededHeight() const {
        const bool laidOut = width() >= 20 * fontMetrics().averageCharWidth();
        return text().isEmpty() || !laidOut ? fontMetrics().height() : heightForWidth(width());
    }
};

QString indicatorTip() {
    return Texts::tr("数据采集通讯状态指示");
}
// Qt's device-independent pixels are pixels at 96 dots per inch.
constexpr QSize kClientSize{717, 625};
constexpr int kNumberFieldWidth = 70;

QLineEdit* field(const QString& name, int maximumWidth = kNumberFieldWidth) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    if (maximumWidth > 0)
        edit->setMaximumWidth(maximumWidth);
    return edit;
}

// The caption before or beside a field: its buddy, and the field's name for assistive tools.
QLabel* labelFor(const QString& caption, QWidget* target) {
    auto* label = new QLabel(caption);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(target);
    target->setAccessibleName(caption);
    return label;
}

// A label whose caption is a field of the model.
QLabel* modelLabel(const QString& name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    return label;
}

QPushButton* command(const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

// Large data areas: appends must stay cheap, so no undo history is kept.
QPlainTextEdit* textArea(const QString& name) {
    auto* area = new QPlainTextEdit;
    area->setObjectName(name);
    area->setUndoRedoEnabled(false);
    area->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return area;
}

QComboBox* dropDown(const QString& name) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(true);
    // Typed text is the list's text only: it never becomes an entry or picks one by completion.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setMaximumWidth(120);
    return combo;
}

// The register's recorders, one list on the settings page (0) and one on the records page (1).
QComboBox* registeredRecorders(MainModel& model, int page) {
    auto* list = new DropDownList(model, QStringLiteral("cboRecorder(%1)").arg(page),
                                  QStringLiteral("cboRecorder_DropDown"), Texts::tr("登记的记录仪"), 10);
    list->setPlaceholderText(Texts::tr("选择登记的记录仪"));
    return list;
}

QFont sized(QFont font, int points, bool bold = false) {
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

QPixmap indicatorImage(const QColor& colour) {
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shine(QPointF(6, 5), 9);
    shine.setColorAt(0, colour.lighter(170));
    shine.setColorAt(1, colour);
    painter.setBrush(shine);
    painter.setPen(QPen(colour.darker(160), 1));
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return image;
}

QLabel* image(const QString& name, const QColor& colour) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setPixmap(indicatorImage(colour));
    label->setFixedSize(16, 16);
    label->setToolTip(indicatorTip());
    return label;
}

// The link indicator: three images on one spot, the one in front shown.
QStackedWidget* indicator() {
    auto* stack = new QStackedWidget;
    stack->addWidget(image(QStringLiteral("imgNotConnected"), QColor(0xd0, 0x20, 0x20)));
    stack->addWidget(image(QStringLiteral("ImgYellow"), QColor(0xe8, 0xc0, 0x00)));
    stack->addWidget(image(QStringLiteral("imgConnected"), QColor(0x20, 0xa0, 0x20)));
    stack->setFixedSize(16, 16);
    stack->setToolTip(indicatorTip());
    return stack;
}

// A widget with a fixed caption, named for assistive tools.
template <typename W> W* named(W* widget, const QString& accessibleName) {
    widget->setAccessibleName(accessibleName);
    return widget;
}

// Widgets side by side, from the left.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
    return layout;
}

// A labelled field as a row of its own: caption, then field.
QHBoxLayout* labelled(const QString& caption, QWidget* target) {
    return row({labelFor(caption, target), target});
}

// The tab set over the status panel. The panel shows only when every page still shows whole above it: at
// the start size the tab set fills the client area, and a larger window gives the pages the space.
class ClientArea final : public QWidget {
public:
    ClientArea(QTabWidget* tabs, QWidget* panel)
        : m_tabs(tabs)
        , m_panel(panel) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(tabs, 1);
        column->addWidget(panel);
        panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        panel->hide();
        // The first stop of the window, as before, so that Tab from it reaches the tab bar.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        m_panel->setVisible(height() - m_panel->sizeHint().height() >= wholePagesHeight());
    }

private:
    // The height the tab set needs for its tallest page to show without scrolling.
    [[nodiscard]] int wholePagesHeight() const {
        int tallest = 0;
        for (int index = 0; index < m_tabs->count(); ++index) {
            if (const auto* area = qobject_cast<const QScrollArea*>(m_tabs->widget(index));
                area && area->widget())
                tallest = std::max(tallest, area->widget()->minimumSizeHint().height());
        }
        const QWidget* current = m_tabs->currentWidget();
        const int chrome = current && current->height() > 0 ? m_tabs->height() - current->height()
                                                            : m_tabs->tabBar()->sizeHint().height() + 4;
        return tallest + chrome;
    }

    QTabWidget* m_tabs;
    QWidget* m_panel;
};

} // namespace

QString timedNote(const QDateTime& time, const QString& text) {
    return time.toString(QStringLiteral("HH:mm:ss ")) + text;
}

MainWindow::MainWindow(MainModel& model, std::function<void()> onClose, QWidget* parent)
    : QMainWindow(parent)
    , m_model(model)
    , m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(programTitle());
    setCentralWidget(buildClientArea());
    QStatusBar* status = statusBar();
    // Notes carry their time, so that an old one is not read as new, and wrap rather than run under the
    // port's state, which stays in view; a path in them can be selected and copied.
    auto* note = new NoteLabel;
    note->setObjectName(QStringLiteral("lblNote"));
    note->setAccessibleName(tr("状态说明"));
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status->addWidget(note, 1);
    status->addPermanentWidget(named(modelLabel(QStringLiteral("lblPortState")), tr("串口状态")));
    new ModelBinding(m_model, *this, this);

    connect(&m_model, &MainModel::messageRaised, this, &MainWindow::showMessage);
    // The model outlives the window: once it is gone, questions are answered No.
    m_model.setAnswerer([window = QPointer<MainWindow>(this)](const Question& question) {
        return window ? askQuestionBox(window, question, window->windowTitle()) : Answer::No;
    });
    // The name says what the label is; its text reaches assistive tools as the description, which Qt
    // announces as it changes (a fixed name would otherwise stand in for the text).
    const auto showNote = [this, note] {
        note->setText(m_model.lastNote().isEmpty() ? QString()
                                                   : timedNote(m_model.lastNoteTime(), m_model.lastNote()));
        note->setAccessibleDescription(note->text());
    };
    showNote();
    connect(&m_model, &MainModel::noted, note, showNote);
    connect(&m_model, &MainModel::noteCleared, note, showNote);

    resize(kClientSize);
    QRect frame(QPoint(), kClientSize);
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

QWidget* MainWindow::buildClientArea() {
    auto* tabs = new QTabWidget;
    m_tabs = tabs;
    tabs->setObjectName(QStringLiteral("SSTab1"));
    addPage(buildLivePage(), tr("实时采集"));
    addPage(buildSettingsPage(), tr("仪器设置"));
    addPage(buildRecordsPage(), tr("记录操作"));
    // The tab set takes all the height; the status panel comes into view below it once every page still
    // shows whole beside it, and never takes more than its own height.
    return new ClientArea(tabs, buildStatusPanel());
}

QWidget* MainWindow::buildLivePage() {
    auto* request = new QGroupBox;
    auto* requestLayout = new QVBoxLayout(request);
    auto* fields = new QHBoxLayout;
    for (const auto& [name, caption] :
         {std::pair{"txtStationID", QT_TRANSLATE_NOOP("kt::MainWindow", "设备地址")},
          std::pair{"txtStartID", QT_TRANSLATE_NOOP("kt::MainWindow", "起始地址")},
          std::pair{"txtFunID", QT_TRANSLATE_NOOP("kt::MainWindow", "功能号")},
          std::pair{"txtDataLength", QT_TRANSLATE_NOOP("kt::MainWindow", "数据长度")}}) {
        QLineEdit* edit = field(QString::fromLatin1(name), 50);
        fields->addWidget(labelFor(tr(caption), edit));
        fields->addWidget(edit);
        fields->addSpacing(8);
    }
    fields->addStretch(1);
    fields->addWidget(indicator());
    fields->addSpacing(8);
    fields->addWidget(modelLabel(QStringLiteral("lblCounter")));
    fields->addWidget(new QLabel(QStringLiteral("/")));
    fields->addWidget(modelLabel(QStringLiteral("lblCicle")));
    requestLayout->addLayout(fields);

    auto* values = new QGridLayout;
    for (int k = 0; k < 2; ++k) {
        QLabel* caption = modelLabel(QStringLiteral("lblValue(%1)").arg(k));
        caption->setFont(sized(caption->font(), 24));
        QLineEdit* value = field(QStringLiteral("txtValue1(%1)").arg(k), 0);
        value->setFrame(false);
        value->setFont(sized(value->font(), 48, true));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-0000.00")));
        caption->setBuddy(value);
        QLabel* unit = modelLabel(QStringLiteral("lblUnit(%1)").arg(k));
        unit->setFont(sized(unit->font(), 24));
        values->addWidget(caption, k, 0);
        values->addWidget(value, k, 1);
        values->addWidget(unit, k, 2);
    }
    values->setColumnStretch(3, 1);
    requestLayout->addLayout(values);
    requestLayout->addStretch(1);

    auto* cycle = new QGroupBox(tr("数据实时采集操作"));
    QLineEdit* interval = field(QStringLiteral("txtTimerSet(0)"));
    cycle->setLayout(row(
        {command(QStringLiteral("comDoOnce"), tr("单次")), command(QStringLiteral("cmdOneM"), tr("循环")),
         command(QStringLiteral("cmdStopOnce"), tr("停止")), labelFor(tr("定时(ms)"), interval), interval}));

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(request, 1);
    layout->addWidget(cycle);
    return page;
}

QWidget* MainWindow::buildSettingsPage() {
    auto* port = new QGroupBox(tr("串口设置"));
    auto* portLayout = new QVBoxLayout(port);
    portLayout->addLayout(labelled(tr("串口号"), dropDown(QStringLiteral("Combo1"))));
    portLayout->addLayout(labelled(tr("波特率"), dropDown(QStringLiteral("Combo2"))));
    portLayout->addLayout(row({command(QStringLiteral("cmdCom"), tr("保存")),
                               command(QStringLiteral("cmdDetectPorts"), tr("检测串口"))}));
    portLayout->addLayout(labelled(tr("登记的记录仪"), registeredRecorders(m_model, 0)));
    // The serial devices present, shown once "检测串口" has looked for them.
    auto* devices = new QFrame;
    devices->setObjectName(QStringLiteral("FrameDevices"));
    auto* devicesLayout = new QVBoxLayout(devices);
    devicesLayout->setContentsMargins(0, 0, 0, 0);
    auto* deviceList = new QListWidget;
    deviceList->setObjectName(QStringLiteral("lstSerialDevices"));
    deviceList->setAccessibleName(tr("检测到的串口设备"));
    deviceList->setMinimumHeight(60);
    deviceList->setMaximumHeight(110);
    devicesLayout->addWidget(deviceList);
    devicesLayout->addLayout(row({command(QStringLiteral("cmdUseDevice"), tr("设为所选串口号的设备"))}));
    portLayout->addWidget(devices);

    auto* interval = new QGroupBox(tr("记录时间间隔"));
    auto* intervalLayout = new QVBoxLayout(interval);
    QLineEdit* recInt = field(QStringLiteral("txtRecInt"));
    intervalLayout->addLayout(row({labelFor(tr("时间间隔"), recInt), recInt, new QLabel(tr("秒"))}));
    intervalLayout->addWidget(new QLabel(tr("    值范围：1-9999")));
    intervalLayout->addLayout(row({command(QStringLiteral("cmdReadInterv"), tr("读参数")),
                                   command(QStringLiteral("cmdSetRecInt"), tr("写参数"))}));

    auto* clock = new QGroupBox(tr("设备时钟"));
    auto* clockLayout = new QVBoxLayout(clock);
    auto* clockFields = new QHBoxLayout;
    for (const auto& [index, unit] :
         {std::pair{6, QT_TRANSLATE_NOOP("kt::MainWindow", "年")},
          std::pair{5, QT_TRANSLATE_NOOP("kt::MainWindow", "月")},
          std::pair{4, QT_TRANSLATE_NOOP("kt::MainWindow", "日")}, std::pair{3, ""},
          std::pair{2, QT_TRANSLATE_NOOP("kt::MainWindow", "时")},
          std::pair{1, QT_TRANSLATE_NOOP("kt::MainWindow", "分")},
          std::pair{0, QT_TRANSLATE_NOOP("kt::MainWindow", "秒")}}) {
        QLineEdit* edit = field(QStringLiteral("txtTime(%1)").arg(index), 50);
        clockFields->addWidget(edit);
        if (*unit)
            clockFields->addWidget(labelFor(tr(unit), edit));
    }
    clockFields->addStretch(1);
    clockLayout->addLayout(clockFields);
    clockLayout->addWidget(named(modelLabel(QStringLiteral("lblClockOffset")), tr("时钟偏差")));
    clockLayout->addLayout(
        row({command(QStringLiteral("cmdTimeRead"), tr("读时钟")),
             command(QStringLiteral("cmdCurrent"), tr("当前时间")),
             command(QStringLiteral("cmdTimeWrite"), tr("写时钟")),
             named(command(QStringLiteral("cmdTimeSync"), tr("同步时钟")), tr("按本机时间同步记录仪时钟"))}));

    auto* software = new QGroupBox(tr("软件设置"));
    auto* softwareLayout = new QVBoxLayout(software);
    auto* defaults = new QHBoxLayout;
    for (const auto& [name, caption] :
         {std::pair{"txtDoADDress", QT_TRANSLATE_NOOP("kt::MainWindow", "默认操作设备地址")},
          std::pair{"txtSensor1type", QT_TRANSLATE_NOOP("kt::MainWindow", "通道1类型")},
          std::pair{"txtSensor2type", QT_TRANSLATE_NOOP("kt::MainWindow", "通道2类型")}}) {
        QLineEdit* edit = field(QString::fromLatin1(name), 50);
        defaults->addWidget(labelFor(tr(caption), edit));
        defaults->addWidget(edit);
        defaults->addSpacing(8);
    }
    defaults->addStretch(1);
    softwareLayout->addLayout(defaults);
    QLabel* legend = modelLabel(QStringLiteral("Label10"));
    legend->setWordWrap(true);
    softwareLayout->addWidget(legend);
    softwareLayout->addLayout(row({command(QStringLiteral("cmdSaveSet"), tr("保存设置"))}));
    // Named in both languages, so that an operator who reads only one finds it; the languages by their own
    // names.
    m_language = new QComboBox;
    m_language->setObjectName(QStringLiteral("cboLanguage"));
    m_language->addItem(tr("中文"), int(LanguageChoice::Chinese));
    m_language->addItem(QStringLiteral("English"), int(LanguageChoice::English));
    m_language->addItem(tr("跟随系统"), int(LanguageChoice::System));
    softwareLayout->addLayout(labelled(tr("语言 / Language"), m_language));
    QLineEdit* site = field(QStringLiteral("txtSite"), 0);
    site->setMaxLength(kMaxSiteLength);
    site->setMinimumWidth(260);
    site->setToolTip(tr("写在每份报告页眉中的场所名称，如“华东冷链 3 号库”"));
    softwareLayout->addLayout(
        row({labelFor(tr("场所"), site), site, command(QStringLiteral("cmdSaveSite"), tr("保存场所"))}));

    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->addWidget(port, 0, 0);
    layout->addWidget(interval, 0, 1);
    layout->addWidget(clock, 1, 0, 1, 2);
    layout->addWidget(software, 2, 0, 1, 2);
    layout->addWidget(new ScanPanel, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
    return page;
}

QWidget* MainWindow::buildRecordsPage() {
    auto* counters = new QGroupBox(tr("有效记录总数（及指针）"));
    auto* countersLayout = new QVBoxLayout(counters);
    auto* counterFields = new QHBoxLayout;
    for (const auto& [name, caption] :
         {std::pair{"txtRecord", QT_TRANSLATE_NOOP("kt::MainWindow", "条数")},
          std::pair{"txtRecPoint", QT_TRANSLATE_NOOP("kt::MainWindow", "指针")},
          std::pair{"txtRecPages", QT_TRANSLATE_NOOP("kt::MainWindow", "页数")}}) {
        QLineEdit* edit = field(QString::fromLatin1(name));
        edit->setAlignment(Qt::AlignCenter);
        counterFields->addWidget(labelFor(tr(caption), edit));
        counterFields->addWidget(edit);
        counterFields->addSpacing(8);
    }
    counterFields->addStretch(1);
    countersLayout->addLayout(counterFields);
    countersLayout->addLayout(row({command(QStringLiteral("cmdPoint"), tr("读记录信息")),
                                   command(QStringLiteral("cmdClearRecCount"), tr("清条数")),
                                   command(QStringLiteral("cmdWriteREC"), tr("清指针")),
                                   command(QStringLiteral("Command1"), tr("手动记录"))}));

    auto* download = new QGroupBox(tr("按记录按条读取（建议数据量较小及记录未中断过的情况下使用）"));
    download->setObjectName(QStringLiteral("Frame15"));
    auto* downloadLayout = new QVBoxLayout(download);
    QLabel* searchAdd = modelLabel(QStringLiteral("lblSearchAdd"));
    searchAdd->setMinimumWidth(kNumberFieldWidth);
    searchAdd->setFrameShape(QFrame::StyledPanel);
    downloadLayout->addLayout(
        row({labelFor(tr("起始指针"), searchAdd), searchAdd,
             new CaptionWithField(tr("正在读取第          页"), field(QStringLiteral("txtRecCount"), 0))}));
    downloadLayout->addLayout(row({command(QStringLiteral("cmdReadOneRec"), tr("单条")),
                                   command(QStringLiteral("cmdRedall"), tr("按条读取所有记录")),
                                   command(QStringLiteral("Command2"), tr("单页")),
                                   command(QStringLiteral("CmdReadByPage"), tr("按页读取所有记录")),
                                   command(QStringLiteral("cmdStopGet"), tr("停止"))}));
    QPushButton* fastRead = command(QStringLiteral("cmdFastRead"), tr("快速读取全部记录"));
    fastRead->setAccessibleName(tr("快速读取全部记录"));
    auto* fastProgress = new QProgressBar;
    fastProgress->setObjectName(QStringLiteral("prgFastRead"));
    fastProgress->setAccessibleName(tr("快速读取进度"));
    QLabel* fastFigures = modelLabel(QStringLiteral("lblFastRead"));
    fastFigures->setAccessibleName(tr("快速读取状态"));
    downloadLayout->addLayout(row({fastRead, fastProgress, fastFigures}));

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(labelled(tr("登记的记录仪"), registeredRecorders(m_model, 1)));
    layout->addWidget(counters);
    layout->addWidget(download);
    layout->addWidget(new ArchivePanel(m_model));
    layout->addWidget(buildDataTabs(), 1);
    return page;
}

QWidget* MainWindow::buildDataTabs() {
    auto* processed = new QWidget;
    auto* processedLayout = new QVBoxLayout(processed);
    QPlainTextEdit* haveDone = textArea(QStringLiteral("txtHaveDone"));
    haveDone->setAccessibleName(tr("数据显示"));
    processedLayout->addWidget(haveDone, 1);
    processedLayout->addLayout(row({command(QStringLiteral("cmdDoWithData"), tr("处理并导出EXCEL"))}));

    // The progress strip shown while downloads, decoding and export run.
    auto* strip = new QFrame;
    strip->setObjectName(QStringLiteral("PicCounter"));
    strip->setFrameShape(QFrame::StyledPanel);
    QLabel* counter = modelLabel(QStringLiteral("lblCountIC"));
    QPalette red = counter->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    counter->setPalette(red);
    // Fixed, so that the count changing after every record does not lay out and repaint the whole page.
    counter->setFixedSize(counter->fontMetrics().horizontalAdvance(QStringLiteral("0000000")),
                          counter->sizeHint().height());
    // The total and a bar beside the count, while a download knows how much it reads: "已处理 5 / 13".
    auto* total = new QLabel;
    total->setObjectName(QStringLiteral("lblCountTotal"));
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("barCounter"));
    bar->setAccessibleName(tr("读取进度"));
    bar->setMaximumWidth(160);
    const auto showProgress = [total, bar](int done, int all) {
        total->setText(all > 0 ? QStringLiteral("/ %1").arg(all) : QString());
        total->setVisible(all > 0);
        bar->setVisible(all > 0);
        bar->setRange(0, std::max(all, 1));
        bar->setValue(std::clamp(done, 0, std::max(all, 1)));
    };
    showProgress(m_model.progressDone(), m_model.progressTotal());
    connect(&m_model, &MainModel::progressChanged, bar, showProgress);
    QLabel* timeLeft = modelLabel(QStringLiteral("lblTimeLeft"));
    timeLeft->setAccessibleName(tr("剩余时间"));
    auto* stripLayout = row({modelLabel(QStringLiteral("Label5(0)")), counter, total, bar, timeLeft,
                             modelLabel(QStringLiteral("Label4(3)")), modelLabel(QStringLiteral("Label21"))});
    stripLayout->setContentsMargins(6, 2, 6, 2);
    strip->setLayout(stripLayout);

    auto* raw = new QWidget;
    auto* rawLayout = new QVBoxLayout(raw);
    QPlainTextEdit* receive = textArea(QStringLiteral("txtReceive"));
    receive->setAccessibleName(tr("数据源"));
    rawLayout->addWidget(receive, 1);
    rawLayout->addWidget(strip);
    rawLayout->addLayout(row({command(QStringLiteral("Command3"), tr("处理数据")),
                              command(QStringLiteral("Command4"), tr("清空数据")),
                              command(QStringLiteral("cmdSaveRaw"), tr("保存原始数据")),
                              command(QStringLiteral("cmdOpenRaw"), tr("打开原始数据"))}));

    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("SSTab2"));
    tabs->addTab(processed, tr("数据显示"));
    tabs->addTab(raw, tr("数据源"));
    return tabs;
}

QWidget* MainWindow::buildStatusPanel() {
    auto* panel = new QGroupBox(tr("命令状态"));
    panel->setObjectName(QStringLiteral("commandStatus"));
    auto* layout = new QGridLayout(panel);
    QLineEdit* sent = field(QStringLiteral("txtCommand"), 0);
    QPlainTextEdit* received = textArea(QStringLiteral("txtState"));
    received->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    received->setMinimumHeight(80);
    layout->addWidget(labelFor(tr("发送命令"), sent), 0, 0);
    layout->addWidget(sent, 0, 1);
    layout->addWidget(labelFor(tr("接收命令"), received), 1, 0, Qt::AlignTop);
    layout->addWidget(received, 1, 1);
    return panel;
}

void MainWindow::addPage(QWidget* page, const QString& caption) {
    // Each page scrolls inside its tab, so that the tab bar stays in view whatever the page shows.
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    // Not a stop of its own: Tab goes from the tab bar straight to the page's first control.
    area->setFocusPolicy(Qt::NoFocus);
    m_tabs->addTab(area, caption);
}

void MainWindow::attachLanguageSetting(LanguageSetting& setting) {
    m_language->setCurrentIndex(m_language->findData(int(setting.saved())));
    connect(m_language, &QComboBox::activated, this, [this, &setting](int index) {
        setting.choose(LanguageChoice(m_language->itemData(index).toInt()));
    });
}

void MainWindow::showMessage(const Message& message) {
    // A message that names no caption carries the program's title.
    showMessageBox(this, message, windowTitle());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_onClose)
        m_onClose();
    event->accept();
    // Ends every event loop, the nested ones of waiting commands included.
    QApplication::quit();
}

} // namespace kt
