/*
 * Builds the page where a recorder's records are examined: chart, sortable table, statistics,
 * excursions, daily figures and download check, with commands for export, pictures and reports.
 * The data stays in RecordsWorkspace, whose tableChanged makes showTable refill the views. A zoom
 * travels the other way: the chart's range goes to the workspace after a short rest, and the
 * workspace's visibleRangeChanged then brings showStatistics. Picking a finding or an excursion
 * moves both chart and table to its rows. addRecordsWorkspace joins the page to the controller and
 * the dialogs; reports need attachReports to have been called first.
 */
#include "ui/recordsworkspacepage.h"

#include "app/maincontroller.h"
#include "app/recordsworkspace.h"
#include "model/textfiles.h"
#include "records/analysissummary.h"
#include "records/chartdata.h"
#include "records/decodedtable.h"
#include "ui/auditdialog.h"
#include "ui/mainwindow.h"
#include "ui/overlaydialog.h"
#include "ui/profiledialog.h"
#include "ui/recordchartview.h"
#include "ui/signdialog.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <QItemSelection>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kt {

namespace {
// What showTable stores on each finding's list item and showFinding reads back: the row in the
// record table, negative for none, and the time, kNoTime for none. Both must be set on every item,
// since a missing row would read back as 0, a real row.
constexpr int kFindingRowRole = Qt::UserRole;
constexpr int kFindingTimeRole = Qt::UserRole + 1;
constexpr int kRangeSettleMs = 100;

// The caption doubles as the accessible name. The parent given here owns the button, so callers
// need not delete it.
QPushButton* button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAccessibleName(caption);
    return b;
}

QString statisticsTime(std::int64_t t) {
    return t == RecordTable::kNoTime ? QStringLiteral("—") : timeText(t);
}

// A reading's time in the lists; with its offset where the analysis's readings were made under more than
// one, so that the two readings of a repeated hour are told apart.
QString listedTime(const RecordTable& table, const TableAnalysis& analysis, int row, std::int64_t time) {
    // readingTimeText needs a real row to find the reading's offset, so a negative row falls back
    // to the plain time, or to the dash when there is no time either.
    return analysis.offsetsDiffer() && row >= 0 ? readingTimeText(table, row, true) : statisticsTime(time);
}
} // namespace

// The workspace is held by reference and must outlive the page. The widgets are made before the
// workspace's signals are connected, because the slots use them without checking for null.
RecordsWorkspacePage::RecordsWorkspacePage(RecordsWorkspace& workspace, QString folder, QWidget* parent)
    : QWidget(parent)
    , m_workspace(workspace)
    , m_folder(std::move(folder)) {
    setObjectName(QStringLiteral("recordsWorkspace"));
    auto* layout = new QVBoxLayout(this);

    m_topStrip = new QWidget(this);
    m_topStrip->setObjectName(QStringLiteral("workspaceTopStrip"));
    m_topLayout = new QVBoxLayout(m_topStrip);
    m_topLayout->setContentsMargins(0, 0, 0, 0);
    // Hidden until addTopPanel puts something in it, so that an empty strip takes no space in the
    // layout.
    m_topStrip->hide();
    layout->addWidget(m_topStrip);

    m_source = new QLabel(this);
    // Plain text, so that a source name with characters that look like markup is shown as it
    // stands.
    m_source->setTextFormat(Qt::PlainText);
    m_summary = new QLabel(this);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setAccessibleName(tr("下载检查"));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_source);
    layout->addWidget(m_summary);
    layout->addWidget(buildToolRow());

    m_chart = new RecordChartView(this);
    m_chart->setMinimumHeight(160);
    m_cursor = new QLabel(this);
    m_cursor->setTextFormat(Qt::PlainText);
    m_cursor->setAccessibleName(tr("光标读数"));
    auto* chartBox = new QWidget(this);
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(m_chart, 1);
    chartLayout->addWidget(m_cursor);

    m_table = new QTableView(this);
    m_table->setAccessibleName(tr("记录表"));
    // The model belongs to the workspace and outlasts a change of records, so the view is given it
    // once. Its rows are view rows: a row number from the analysis or the check has to go through
    // viewRow() first.
    m_table->setModel(&m_workspace.tableModel());
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // Fixed row heights: the view never measures half a million rows.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    // The indicator is set before sorting is switched on, because setSortingEnabled(true) sorts at
    // once by whatever column and order the header shows.
    m_table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* copy = new QShortcut(QKeySequence::Copy, m_table, [this] { copySelection(); });
    // The shortcut works only while the table itself has the focus, which leaves Copy in other
    // widgets, such as the selectable summary text, to them.
    copy->setContext(Qt::WidgetShortcut);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        menu.addAction(tr("复制"), this, &RecordsWorkspacePage::copySelection);
        // The position comes in the coordinates of the viewport, not of the whole table with its
        // header, so it is mapped from there. exec() returns once the menu is closed, which lets
        // the menu live on the stack.
        menu.exec(m_table->viewport()->mapToGlobal(at));
    });

    m_statistics = new QTableWidget(this);
    m_statistics->setAccessibleName(tr("统计"));
    m_statistics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_findings = new QListWidget(this);
    m_findings->setAccessibleName(tr("检查结果"));
    // The signal also comes with a null item, for instance when the list is cleared, and
    // showFinding has to allow for that.
    connect(m_findings, &QListWidget::currentItemChanged, this, &RecordsWorkspacePage::showFinding);
    m_excursions = new QTableWidget(this);
    m_excursions->setObjectName(QStringLiteral("excursionList"));
    m_excursions->setAccessibleName(tr("超限"));
    m_excursions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_excursions->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_excursions->setSelectionMode(QAbstractItemView::SingleSelection);
    m_excursions->verticalHeader()->hide();
    connect(m_excursions, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { showExcursion(row); });
    m_days = new QTableWidget(this);
    m_days->setObjectName(QStringLiteral("dailyTable"));
    m_days->setAccessibleName(tr("每日"));
    m_days->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_days->verticalHeader()->hide();
    auto* details = new QTabWidget(this);
    details->setObjectName(QStringLiteral("workspaceDetails"));
    details->addTab(m_statistics, tr("统计"));
    details->addTab(m_excursions, tr("超限"));
    details->addTab(m_days, tr("每日"));
    details->addTab(m_findings, tr("下载检查"));

    auto* lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(m_table);
    lower->addWidget(details);
    lower->setStretchFactor(0, 1);
    lower->setStretchFactor(1, 1);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(chartBox);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    connect(&m_workspace, &RecordsWorkspace::tableChanged, this, &RecordsWorkspacePage::showTable);
    connect(&m_workspace, &RecordsWorkspace::visibleRangeChanged, this,
            &RecordsWorkspacePage::showStatistics);
    connect(m_chart, &RecordChartView::cursorRead, m_cursor, &QLabel::setText);
    // Setting and removing an overlay both arrive here. A null overlay takes the curves off the
    // chart and greys the clear button.
    connect(&m_workspace, &RecordsWorkspace::overlayChanged, this, [this] {
        m_chart->setOverlay(m_workspace.overlay());
        m_clearOverlay->setEnabled(m_workspace.overlay() != nullptr);
    });
    // The statistics of the range on screen follow a zoom or pan once it rests, not at every wheel step:
    // over half a million records they cost as much as the redraw itself.
    m_rangeTimer.setSingleShot(true);
    // Starting a running timer begins its interval anew: wheel steps 40 ms apart keep putting the
    // timeout off, and one update follows 100 ms after the last step.
    m_rangeTimer.setInterval(kRangeSettleMs);
    connect(&m_rangeTimer, &QTimer::timeout, this, [this] { m_workspace.setVisibleRange(m_pendingRange); });
    connect(m_chart, &RecordChartView::visibleRangeChanged, this, [this](double from, double to, bool whole) {
        // An empty range stands for the whole of the records. Otherwise the chart's x values are
        // turned into recorder time, because the chart may be laid out by instant while the
        // workspace is asked in recorder time.
        m_pendingRange =
            whole ? std::nullopt : std::optional(recorderRange(m_workspace.chartData(), from, to));
        m_rangeTimer.start();
    });
    // Fills the page with what the workspace already holds, since no tableChanged will come for
    // records loaded before the page was made. It comes last because it touches the chart, the
    // lists and the buttons of the tool row.
    showTable();
}

// Runs before the constructor makes the chart. The lambdas here may name m_chart because they read
// it when a button is pressed, not when they are connected; nothing in this method may use the
// chart directly.
QWidget* RecordsWorkspacePage::buildToolRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton* reset = button(tr("复位"), row);
    reset->setToolTip(tr("显示全部记录（左键拖框放大，滚轮缩放时间，右键拖动平移）"));
    connect(reset, &QPushButton::clicked, this, [this] { m_chart->reset(); });
    QPushButton* csv = button(tr("导出CSV"), row);
    connect(csv, &QPushButton::clicked, this, &RecordsWorkspacePage::exportCsv);
    m_visibleOnly = new QCheckBox(tr("仅导出屏幕范围"), row);
    m_visibleOnly->setAccessibleName(m_visibleOnly->text());
    QPushButton* picture = button(tr("保存图片"), row);
    connect(picture, &QPushButton::clicked, this, &RecordsWorkspacePage::savePicture);
    QPushButton* settings = button(tr("通道设置"), row);
    settings->setObjectName(QStringLiteral("cmdWorkspaceChannelSettings"));
    settings->setToolTip(tr("测点、限值、报警延时和校准"));
    // Passed on as a signal of the page: channel settings, overlay and signing need dialogs and
    // parts of the controller that the page does not know, and addRecordsWorkspace answers them.
    connect(settings, &QPushButton::clicked, this, &RecordsWorkspacePage::channelSettingsRequested);
    layout->addWidget(reset);
    layout->addWidget(csv);
    layout->addWidget(m_visibleOnly);
    m_derived = new QCheckBox(tr("显示露点和绝对湿度"), row);
    m_derived->setObjectName(QStringLiteral("chkDerivedChannels"));
    m_derived->setAccessibleName(m_derived->text());
    m_derived->setToolTip(tr("由温度和相对湿度算出"));
    connect(m_derived, &QCheckBox::toggled, this, [this](bool shown) { m_chart->setDerivedShown(shown); });
    QPushButton* overlay = button(tr("叠加对比"), row);
    overlay->setObjectName(QStringLiteral("cmdOverlay"));
    overlay->setToolTip(tr("把档案中另一段时间或另一台记录仪的记录叠加到曲线上"));
    connect(overlay, &QPushButton::clicked, this, &RecordsWorkspacePage::overlayRequested);
    m_clearOverlay = button(tr("清除对比"), row);
    m_clearOverlay->setObjectName(QStringLiteral("cmdClearOverlay"));
    // There is nothing to clear at first; the overlayChanged handler in the constructor switches
    // the button from then on.
    m_clearOverlay->setEnabled(false);
    connect(m_clearOverlay, &QPushButton::clicked, this, [this] { m_workspace.clearOverlay(); });
    layout->addWidget(picture);
    layout->addWidget(settings);
    layout->addWidget(m_derived);
    layout->addWidget(overlay);
    layout->addWidget(m_clearOverlay);
    QPushButton* report = button(tr("生成报告"), row);
    report->setObjectName(QStringLiteral("cmdMakeReport"));
    report->setToolTip(
        tr("把显示的记录（放大时为屏幕范围）写成报告文件：页眉、统计、曲线与限值、超限、每日数据"));
    connect(report, &QPushButton::clicked, this, &RecordsWorkspacePage::makeReport);
    m_appendix = new QCheckBox(tr("附全部读数"), row);
    m_appendix->setObjectName(QStringLiteral("chkReportAppendix"));
    m_appendix->setAccessibleName(m_appendix->text());
    m_sign = button(tr("签署报告"), row);
    m_sign->setObjectName(QStringLiteral("cmdSignReport"));
    m_sign->setToolTip(tr("以登录的账户签署最后生成的报告（编写、审核或批准），并把签名写入报告"));
    // Enabled by makeReport once a report has been written, and disabled again by showTable.
    m_sign->setEnabled(false);
    connect(m_sign, &QPushButton::clicked, this, &RecordsWorkspacePage::signingRequested);
    layout->addWidget(report);
    layout->addWidget(m_appendix);
    layout->addWidget(m_sign);
    layout->addStretch(1);
    return row;
}

void RecordsWorkspacePage::addTopPanel(QWidget* panel) {
    m_topLayout->addWidget(panel);
    m_topStrip->show();
}

// Refills every view after the workspace's records or their judgement changed. Each part is
// rebuilt from the workspace, so calling it again without a change gives the same content.
void RecordsWorkspacePage::showTable() {
    // The report made last stands for the records shown then: other records, or the same judged anew,
    // are not what it signs.
    m_sign->setEnabled(false);
    const DownloadCheck& check = m_workspace.check();
    m_source->setText(m_workspace.source().isEmpty() ? tr("来源：无（请先在“记录操作”处理数据）")
                                                     : tr("来源：%1").arg(m_workspace.source()));
    m_summary->setText(check.summary);
    m_findings->clear();
    for (const DownloadFinding& finding : check.findings) {
        auto* item = new QListWidgetItem(finding.text, m_findings);
        // Row and time travel with the item, so showFinding does not depend on the list's
        // positions matching those in check.findings.
        item->setData(kFindingRowRole, finding.row);
        item->setData(kFindingTimeRole, qint64(finding.time));
    }
    // A clean check says so, rather than leaving an empty list that reads as "not checked".
    if (check.findings.isEmpty() && !m_workspace.source().isEmpty()) {
        auto* item = new QListWidgetItem(tr("未发现问题"), m_findings);
        // Enabled but not selectable. The row of -1 and kNoTime below make showFinding do nothing
        // if this line becomes the current one.
        item->setFlags(Qt::ItemIsEnabled);
        item->setData(kFindingRowRole, -1);
        item->setData(kFindingTimeRole, qint64(RecordTable::kNoTime));
    }
    m_table->resizeColumnToContents(1);
    // Each channel's header whole ("环境温度 (℃)", "Air temperature (°C)"), whatever the values' width.
    QHeaderView* header = m_table->horizontalHeader();
    // Columns are only ever widened here: one of 80 pixels whose header needs 120 becomes 120,
    // while one of 150 stays as it is. Columns 0 and 1 are left out.
    for (int column = 2; column < m_workspace.tableModel().columnCount(); ++column)
        header->resizeSection(column, std::max(header->sectionSize(column), header->sectionSizeHint(column)));
    // The records go in before the judgement, because setJudgement draws limits and excursions for
    // the records the chart has at that time. The chart shares ownership of the table, but the
    // chart data and overlay are plain pointers into the workspace, which has to keep them valid.
    m_chart->setRecords(m_workspace.sharedTable(), &m_workspace.chartData(), m_workspace.overlay());
    m_derived->setEnabled(m_workspace.hasDerivedChannels());
    m_chart->setJudgement(m_workspace.analysis());
    // The last reading under the mouse belonged to the records shown before.
    m_cursor->clear();
    showStatistics();
    showExcursions();
    showDays();
}

// Lists the excursions of all channels one after another, channel by channel. Each cell carries
// the channel and the excursion's position within it, from which showExcursion finds the excursion
// again.
void RecordsWorkspacePage::showExcursions() {
    const TableAnalysis& analysis = m_workspace.analysis();
    const RecordTable& table = m_workspace.table();
    // The old items go first: should the current cell change while the rows are set anew,
    // showExcursion finds no item and returns instead of moving the chart.
    m_excursions->clearContents();
    const QStringList headers{tr("通道"), tr("方向"), tr("开始"), tr("结束"),
                              tr("条数"), tr("时长"), tr("峰值"), tr("峰值时间")};
    m_excursions->setColumnCount(int(headers.size()));
    m_excursions->setHorizontalHeaderLabels(headers);
    int rows = 0;
    // The rows are counted beforehand because setItem needs the row to exist already.
    for (const ChannelAnalysis& c : analysis.channels)
        rows += int(c.excursions.size());
    m_excursions->setRowCount(rows);
    int row = 0;
    for (const ChannelAnalysis& c : analysis.channels) {
        for (int i = 0; i < c.excursions.size(); ++i, ++row) {
            const Excursion& e = c.excursions[i];
            // The order must follow the headers above. Channels are shown counting from 1, though
            // the stored number counts from 0. Whole minutes have no decimals and others have one:
            // 120 s gives 2, 90 s gives 1.5.
            const QStringList cells{
                QString::number(c.channel + 1),
                e.side == ExcursionSide::High ? tr("超上限") : tr("超下限"),
                listedTime(table, analysis, e.firstRow, e.start),
                listedTime(table, analysis, e.lastRow, e.end),
                QString::number(e.readings),
                tr("%1 分钟").arg(double(e.duration) / 60, 0, 'f', e.duration % 60 == 0 ? 0 : 1),
                valueText(e.peak),
                listedTime(table, analysis, e.peakRow, e.peakTime)};
            for (int col = 0; col < cells.size(); ++col) {
                auto* item = new QTableWidgetItem(cells.at(col));
                item->setData(Qt::UserRole, c.channel);
                item->setData(Qt::UserRole + 1, i);
                m_excursions->setItem(row, col, item);
            }
        }
    }
    m_excursions->resizeColumnsToContents();
}

// Brings the excursion in the given list row into view on the chart and selects its readings in
// the table. Row -1, meaning no current cell, and a cell without an item are ignored.
void RecordsWorkspacePage::showExcursion(int row) {
    const QTableWidgetItem* item = row >= 0 ? m_excursions->item(row, 0) : nullptr;
    if (!item)
        return;
    // The stored channel number is used as an index here, so an analysis must keep each channel at
    // the position its number names. The bounds check below covers an item that no longer fits the
    // present analysis.
    const auto& channels = m_workspace.analysis().channels;
    const int channel = item->data(Qt::UserRole).toInt();
    const int index = item->data(Qt::UserRole + 1).toInt();
    if (channel < 0 || channel >= channels.size() || index < 0 ||
        index >= channels[channel].excursions.size())
        return;
    const Excursion& e = channels[channel].excursions[index];
    // The excursion with as much time again either side, at least ten intervals in all.
    const double interval = std::max(1, m_workspace.analysis().interval);
    // Half of this goes on each side. At an interval of 60 s, an excursion of 1800 s gives 1860,
    // so 930 s before its first reading and 930 s after its last; a single reading gives 600, so
    // 300 s each side.
    const double span = std::max(double(e.end - e.start) + interval, 10 * interval);
    const ChartData& data = m_workspace.chartData();
    // The positions are looked up by row rather than from e.start and e.end, since the chart's x
    // may be the instant and not the recorder's time.
    m_chart->showTimeRange(chartX(data, m_workspace.table(), e.firstRow) - span / 2,
                           chartX(data, m_workspace.table(), e.lastRow) + span / 2);
    RecordTableModel& model = m_workspace.tableModel();
    QItemSelection selection;
    // Neighbouring records need not be neighbours on screen once the table is sorted by a value,
    // so each row is mapped and added by itself instead of selecting one block from first to last.
    for (int r = e.firstRow; r <= e.lastRow; ++r) {
        const int viewRow = model.viewRow(r);
        selection.select(model.index(viewRow, 0), model.index(viewRow, model.columnCount() - 1));
    }
    // The whole selection is applied in one step, so the view does not react to each row
    // separately.
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_table->scrollTo(model.index(model.viewRow(e.firstRow), 0), QAbstractItemView::PositionAtCenter);
}

// One row per day. Headers and cells are built in two separate loops that must add the same
// columns in the same order: six for a temperature channel, which has an MKT column, and five for
// another. One of each makes 1 + 6 + 5 = 12 columns.
void RecordsWorkspacePage::showDays() {
    const TableAnalysis& analysis = m_workspace.analysis();
    const RecordTable& table = m_workspace.table();
    QStringList headers{tr("日期")};
    for (int c = 0; c < analysis.channels.size(); ++c) {
        const QString name = shownChannelHeader(table, c);
        headers << tr("%1 最小").arg(name) << tr("%1 最大").arg(name) << tr("%1 平均").arg(name);
        if (analysis.channels[c].temperature)
            headers << tr("%1 MKT").arg(name);
        headers << tr("%1 超限时间").arg(name) << tr("%1 超限次数").arg(name);
    }
    m_days->clearContents();
    m_days->setColumnCount(int(headers.size()));
    m_days->setHorizontalHeaderLabels(headers);
    m_days->setRowCount(int(analysis.days.size()));
    for (int d = 0; d < analysis.days.size(); ++d) {
        const DayAnalysis& day = analysis.days[d];
        QStringList cells{day.date.toString(Qt::ISODate)};
        for (int c = 0; c < day.channels.size(); ++c) {
            const ChannelFigures& f = day.channels[c];
            // A day may hold no counted reading of a channel. Its figures would then mean nothing,
            // so dashes are shown instead.
            const bool any = f.count > 0;
            const QString none = QStringLiteral("—");
            cells << (any ? valueText(f.minimum) : none) << (any ? valueText(f.maximum) : none)
                  << (any ? valueText(f.mean) : none);
            // Tested on the analysis's channel exactly as for the headers, so a missing MKT still
            // fills its cell with a dash and the later columns stay under their captions.
            if (analysis.channels[c].temperature)
                cells << (f.mkt ? valueText(*f.mkt) : none);
            cells << tr("%1 分钟").arg((f.timeAbove + f.timeBelow) / 60) << QString::number(f.excursionCount);
        }
        for (int col = 0; col < cells.size(); ++col)
            m_days->setItem(d, col, new QTableWidgetItem(cells.at(col)));
    }
    m_days->resizeColumnsToContents();
}

// Shows each channel in two columns, the whole record and the range on screen. It also runs by
// itself when the range on screen changes, so it must not rely on showTable having just run.
void RecordsWorkspacePage::showStatistics() {
    const RecordTable& table = m_workspace.table();
    const auto& all = m_workspace.statistics();
    const auto& visible = m_workspace.visibleStatistics();
    // The captions must match the cells below by position: the first eight go with the plain
    // statistics, the last six, from the standard deviation on, with the judgement list.
    const QStringList rows{
        tr("条数"),       tr("起始时间"),   tr("结束时间"),   tr("最小值"), tr("最小值时间"),
        tr("最大值"),     tr("最大值时间"), tr("平均值"),     tr("标准差"), tr("平均动力学温度"),
        tr("超上限时间"), tr("超下限时间"), tr("范围内比例"), tr("报警")};
    // clear() removes the headers as well as the cells, which is why both sets of labels are given
    // again each time.
    m_statistics->clear();
    m_statistics->setRowCount(int(rows.size()));
    m_statistics->setColumnCount(2 * table.channelCount());
    m_statistics->setVerticalHeaderLabels(rows);
    QStringList headers;
    for (int c = 0; c < table.channelCount(); ++c) {
        const QString name = shownChannelHeader(table, c);
        headers << tr("%1 全部").arg(name) << tr("%1 屏幕范围").arg(name);
        for (int part = 0; part < 2; ++part) {
            const ChannelStatistics& s = (part == 0 ? all : visible).at(c);
            const TableAnalysis& judged = part == 0 ? m_workspace.analysis() : m_workspace.visibleAnalysis();
            const bool any = s.count > 0;
            // The analysis may cover fewer channels than the table. A channel past its end has a
            // null pointer here, and its judgement rows all become dashes.
            const ChannelAnalysis* a = c < judged.channels.size() ? &judged.channels[c] : nullptr;
            const bool judgedAny = a && a->figures.count > 0;
            // Without a low or high limit the time beyond limits, the share in range and the alarm
            // show a dash, so that a channel nobody set limits for does not look like one that
            // kept within them.
            const bool limited =
                a && a->currentProfile() && (a->currentProfile()->low || a->currentProfile()->high);
            const QString none = QStringLiteral("—");
            // The conditions are ordered so that a is read only where it is known not to be null:
            // both judgedAny and limited include that test. A share of 0.985 is shown as 98.5%.
            const QStringList judgement{
                judgedAny ? valueText(a->figures.standardDeviation) : none,
                judgedAny && a->figures.mkt ? valueText(*a->figures.mkt) : none,
                limited ? tr("%1 分钟").arg(a->figures.timeAbove / 60) : none,
                limited ? tr("%1 分钟").arg(a->figures.timeBelow / 60) : none,
                limited && judgedAny ? QStringLiteral("%1%").arg(a->figures.shareInRange() * 100, 0, 'f', 1)
                                     : none,
                !limited          ? none
                : a->alarm.raised ? tr("报警 %1").arg(listedTime(table, judged, a->alarm.row, a->alarm.time))
                                  : tr("无")};
            const QStringList cells =
                QStringList{
                    QString::number(s.count),
                    listedTime(table, judged, s.firstRow, s.firstTime),
                    listedTime(table, judged, s.lastRow, s.lastTime),
                    any ? valueText(s.minimum) : QStringLiteral("—"),
                    any ? listedTime(table, judged, s.minimumRow, s.minimumTime) : QStringLiteral("—"),
                    any ? valueText(s.maximum) : QStringLiteral("—"),
                    any ? listedTime(table, judged, s.maximumRow, s.maximumTime) : QStringLiteral("—"),
                    any ? valueText(s.mean) : QStringLiteral("—")} +
                judgement;
            // Channel c takes columns 2c and 2c + 1: for the second channel, c = 1, the whole
            // record stands in column 2 and the range on screen in column 3.
            for (int r = 0; r < cells.size(); ++r)
                m_statistics->setItem(r, 2 * c + part, new QTableWidgetItem(cells.at(r)));
        }
    }
    m_statistics->setHorizontalHeaderLabels(headers);
    m_statistics->resizeColumnsToContents();
}

// Row and time are handled independently: a finding with a row selects it in the table, one with a
// time moves the chart, and one with both does both.
void RecordsWorkspacePage::showFinding(QListWidgetItem* item) {
    if (!item)
        return;
    const int row = item->data(kFindingRowRole).toInt();
    const qint64 time = item->data(kFindingTimeRole).toLongLong();
    if (row >= 0 && row < m_workspace.table().rowCount()) {
        const int viewRow = m_workspace.tableModel().viewRow(row);
        const QModelIndex index = m_workspace.tableModel().index(viewRow, 0);
        // The table selects single cells by default, so the Rows flag is needed to mark the whole
        // record.
        m_table->selectionModel()->select(index,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_table->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    if (time != RecordTable::kNoTime) {
        const ChartData& data = m_workspace.chartData();
        // With a valid row the x comes from that very reading, which matters where the chart is
        // laid out by instant. Without one, only the time is left to convert.
        const double x = row >= 0 && row < m_workspace.table().rowCount()
                             ? chartX(data, m_workspace.table(), row)
                             : chartX(data, std::int64_t(time));
        m_chart->centreOn(x);
        m_chart->markTime(x);
    }
}

// With nothing to copy the clipboard keeps what it held, rather than being overwritten with empty
// text.
void RecordsWorkspacePage::copySelection() {
    const QString text = m_workspace.tableModel().tabSeparated(m_table->selectionModel()->selectedIndexes());
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// Blocks until the message is closed. failed only chooses between the warning and the information
// icon.
void RecordsWorkspacePage::tell(bool failed, const QString& text, const QString& detail) {
    QMessageBox box(failed ? QMessageBox::Warning : QMessageBox::Information, tr("系统提示"), text,
                    QMessageBox::Ok, this);
    box.setInformativeText(detail);
    box.exec();
}

// Returns an empty string when the user cancels; callers take that as a silent end. m_folder is
// only the suggested place, and the user may choose another.
QString RecordsWorkspacePage::askSavePath(const QString& caption, const QString& fileName,
                                          const QString& filter) {
    return QFileDialog::getSaveFileName(this, caption, QDir(m_folder).filePath(fileName), filter);
}

namespace {
// A file name made at this moment: "记录-20240517-081500.csv".
QString stampedName(const QString& prefix, const QString& suffix) {
    return prefix + QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss")) + suffix;
}

// A name as part of a file name: what a file system refuses or a shell splits on becomes "_".
QString fileNamePart(QString name) {
    // The trailing + turns a whole run of refused characters into one underscore: "Lab 1: fridge"
    // becomes "Lab_1_fridge". Being static, the expression is compiled once.
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|\\s\\x00-\\x1f]+"));
    return name.replace(refused, QStringLiteral("_"));
}
} // namespace

QString RecordsWorkspacePage::reportFileName() const {
    // The period the report covers: the range on screen when zoomed, else the records' first and last days.
    const RecordTable& table = m_workspace.table();
    const std::optional<TimeRange> range = m_workspace.visibleRange();
    std::optional<std::int64_t> first;
    std::optional<std::int64_t> last;
    // Looks at every time instead of taking the first and last rows, so the result does not depend
    // on the records being in time order. Records without a time, or outside the range on screen,
    // do not count.
    for (const std::int64_t t : table.times) {
        if (t == RecordTable::kNoTime || (range && !range->contains(t)))
            continue;
        first = first ? std::min(*first, t) : t;
        last = last ? std::max(*last, t) : t;
    }
    // Without a known recorder the name starts with a general word. If no record has a usable time
    // there is no period to name, and the present moment is used instead.
    const QString name = m_workspace.recorder().isEmpty() ? tr("报告") : fileNamePart(m_workspace.recorder());
    if (!first)
        return stampedName(name, QStringLiteral(".pdf"));
    const auto day = [](std::int64_t t) {
        // Formatted as UTC so that the computer's own time zone cannot move a reading near
        // midnight to another day.
        return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(QStringLiteral("yyyyMMdd"));
    };
    // Readings of a single day give one date, as in "name-20240517.pdf"; several days give both
    // ends, as in "name-20240517-20240519.pdf".
    const QString period = day(*first) == day(*last) ? day(*first) : day(*first) + u'-' + day(*last);
    return name + u'-' + period + QStringLiteral(".pdf");
}

void RecordsWorkspacePage::exportCsv() {
    const QString path =
        askSavePath(tr("导出CSV"), stampedName(tr("记录"), QStringLiteral(".csv")), tr("CSV 文件 (*.csv)"));
    if (path.isEmpty())
        return;
    QString error;
    // The check box is read at the moment of export. On success the message also names the summary
    // file, whose path is derived from that of the CSV file.
    if (!m_workspace.exportCsv(path, m_visibleOnly->isChecked(), &error))
        tell(true, tr("CSV文件未能生成，文件位置为") + QDir::toNativeSeparators(path), error);
    else
        tell(false, tr("CSV文件已成功生成，文件所在位置为") + QDir::toNativeSeparators(path),
             tr("汇总文件：%1").arg(QDir::toNativeSeparators(summaryPathFor(path))));
}

void RecordsWorkspacePage::savePicture() {
    const QString path =
        askSavePath(tr("保存图片"), stampedName(tr("曲线"), QStringLiteral(".png")), tr("PNG 图片 (*.png)"));
    if (path.isEmpty())
        return;
    // The picture is encoded in memory before any file is touched, so a failed encoding leaves a
    // file already at that path as it was.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    // A successful write returns without a message. Both kinds of failure run on to the warning at
    // the end, each with its own text in error.
    if (!m_chart->picture().save(&buffer, "PNG"))
        error = tr("图片编码失败");
    else if (writeFileAtomically(path, png, &error))
        return;
    tell(true, tr("图片未能保存，文件位置为") + QDir::toNativeSeparators(path), error);
}

// Does nothing until attachReports has supplied the report service. Writing the file and keeping
// the report in the archive are separate results: the first can succeed while the second fails.
void RecordsWorkspacePage::makeReport() {
    if (!m_reports)
        return;
    const QString path = askSavePath(tr("生成报告"), reportFileName(), tr("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return;
    const ReportOutcome r = m_reports->writeReport(path, m_appendix->isChecked());
    const QString where = QDir::toNativeSeparators(path);
    if (!r.written) {
        tell(true, tr("报告未能生成，文件位置为") + where, r.error);
        return;
    }
    // Reached whenever the file was written, even if the archive did not take the report.
    // showTable withdraws the permission as soon as other records or a new judgement are shown.
    m_sign->setEnabled(true);
    // The last two values go in through a single arg() call, which fills both places at once, so a
    // percent sign within the report number cannot be mistaken for a placeholder.
    QString detail = tr("%1 条记录\n报告编号：%2\n记录摘要：%3").arg(r.records).arg(r.reportId, r.digest);
    if (!r.keptError.isEmpty())
        detail += u'\n' + tr("报告未能记入档案：%1").arg(r.keptError);
    // A report that was written but not kept is shown as a warning, although its text says that
    // the file was made.
    tell(!r.keptError.isEmpty(), tr("报告已生成，文件所在位置为") + where, detail);
}

// Creates the page and supplies the dialogs that the controller and the page ask for. The lambdas
// hold the window and the controller by reference, so both must still exist whenever one of them
// is called.
RecordsWorkspacePage* addRecordsWorkspace(MainWindow& window, MainController& controller) {
    auto* page = new RecordsWorkspacePage(controller.workspace(), controller.environment().programDir);
    page->attachReports(controller.reports());
    window.addPage(page, RecordsWorkspacePage::tr("记录分析"));
    // The controller's parts ask for paths and dialogs through these callbacks, which keeps
    // widgets out of them. A cancelled file dialog hands back an empty path.
    controller.rawData().setPathChooser([&window](const PathRequest& request) {
        return request.save ? QFileDialog::getSaveFileName(&window, request.caption, request.suggestedPath,
                                                           request.filter)
                            : QFileDialog::getOpenFileName(&window, request.caption, request.suggestedPath,
                                                           request.filter);
    });
    controller.archive().setAuditViewer([&window, &controller] {
        AuditDialog dialog(controller.archive(), &window);
        dialog.exec();
    });
    controller.archive().setProfileEditor([&window, &controller](const QString& recorder) {
        ProfileDialog dialog(controller.archive(), recorder, &window);
        dialog.exec();
    });
    QObject::connect(page, &RecordsWorkspacePage::channelSettingsRequested, page, [&controller] {
        // Asks the archive to open the editor instead of creating the dialog here, and reads the
        // recorder at the time of the click, so it is the one then shown.
        controller.archive().openProfileEditor(controller.workspace().recorder());
    });
    QObject::connect(page, &RecordsWorkspacePage::signingRequested, page, [&window, &controller] {
        SignDialog dialog(controller.reports(), &window);
        dialog.exec();
    });
    // The page is the context object of these connections, so they end when it is destroyed.
    QObject::connect(page, &RecordsWorkspacePage::overlayRequested, page, [&window, &controller] {
        OverlayDialog dialog(controller.archive(), controller.workspace(), controller.workspace().recorder(),
                             &window);
        dialog.exec();
    });
    return page;
}

} // namespace kt
