/*
 * Lists the audit entries of an archive, checks their digest chain and writes them to CSV or PDF.
 * A query turns the filter widgets into an AuditFilter, has ArchiveCommands read the matching
 * entries and keeps both; the table and the exports work from these kept values, so editing a
 * filter field changes nothing until the next successful parse in a query. The chain check does
 * not depend on the filter. The dialog's own actions report on the state label, while the public
 * export methods leave reporting to their caller.
 */
#include "ui/auditdialog.h"

#include "app/archivecommands.h"
#include "model/textfiles.h"
#include "reports/auditpdf.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kt {

namespace {
// Resolves to the minute, which is why the end of a range has to be extended to the last
// millisecond of that minute.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

// The operator's local "2026-12-31 08:30" or date as milliseconds since the epoch; the end of a range
// reaches the end of its minute or day. Nothing for an empty text; *bad set for one that is no time.
std::optional<std::int64_t> localTime(const QString& text, bool end, bool* bad) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The format has to match the whole text, so a bare date fails here and is tried as a date
    // below.
    QDateTime time = QDateTime::fromString(t, kTimeFormat);
    // As an end, 08:30 becomes 08:30:59.999, so entries made within that minute still count.
    if (time.isValid())
        return time.toMSecsSinceEpoch() + (end ? 59999 : 0);
    const QDate date = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        *bad = true;
        return std::nullopt;
    }
    time = date.startOfDay();
    // The end is one millisecond before the next day starts, 23:59:59.999 on an ordinary day.
    // Going through the next date instead of adding 24 hours stays right on days that a clock
    // change makes shorter or longer.
    return end ? date.addDays(1).startOfDay().toMSecsSinceEpoch() - 1 : time.toMSecsSinceEpoch();
}

QLabel* captionFor(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QPushButton* button(const QString& name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAccessibleName(text);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a filter
    // field could then press one of them.
    b->setAutoDefault(false);
    return b;
}
} // namespace

AuditDialog::AuditDialog(ArchiveCommands& archive, QWidget* parent)
    : QDialog(parent)
    , m_archive(archive) {
    setObjectName(QStringLiteral("frmAudit"));
    setWindowTitle(tr("审计记录"));
    resize(1000, 560);
    auto* rows = new QVBoxLayout(this);
    auto* filter = new QHBoxLayout;
    rows->addLayout(filter);

    m_recorder = new QComboBox;
    m_recorder->setObjectName(QStringLiteral("cboAuditRecorder"));
    m_recorder->setAccessibleName(tr("记录仪"));
    // Editable, so a recorder that is not in the list can be typed in; the empty first item is the
    // initial choice and means no filter.
    m_recorder->setEditable(true);
    m_recorder->addItem(QString());
    m_recorder->addItems(m_archive.archivedRecorders());
    m_user = new QLineEdit;
    m_user->setObjectName(QStringLiteral("txtAuditUser"));
    m_user->setAccessibleName(tr("用户"));
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("cboAuditKind"));
    m_kind->setAccessibleName(tr("事件"));
    // The shown text is translated, the item data is what the filter uses. Empty data for this
    // first item stands for no restriction by kind.
    m_kind->addItem(tr("全部"), QString());
    for (const QString& kind : auditKinds())
        m_kind->addItem(auditKindText(kind), kind);
    m_from = new QLineEdit;
    m_from->setObjectName(QStringLiteral("txtAuditFrom"));
    m_from->setAccessibleName(tr("起始时间"));
    // Hints that read as hints: an empty field is no filter, and a time in it would look like one.
    m_from->setPlaceholderText(tr("如 %1").arg(QStringLiteral("2026-12-01 00:00")));
    m_to = new QLineEdit;
    m_to->setObjectName(QStringLiteral("txtAuditTo"));
    m_to->setAccessibleName(tr("结束时间"));
    m_to->setPlaceholderText(tr("如 %1").arg(QStringLiteral("2026-12-31 23:59")));
    filter->addWidget(captionFor(tr("记录仪"), m_recorder));
    filter->addWidget(m_recorder, 1);
    filter->addWidget(captionFor(tr("用户"), m_user));
    filter->addWidget(m_user);
    filter->addWidget(captionFor(tr("事件"), m_kind));
    filter->addWidget(m_kind);
    filter->addWidget(captionFor(tr("从"), m_from));
    filter->addWidget(m_from);
    filter->addWidget(captionFor(tr("至"), m_to));
    filter->addWidget(m_to);
    QPushButton* search = button(QStringLiteral("cmdAuditQuery"), tr("查询"));
    filter->addWidget(search);

    // The eight columns must keep the order and number of the header labels here and of the cells
    // in fillTable().
    m_table = new QTableWidget(0, 8);
    m_table->setObjectName(QStringLiteral("tblAudit"));
    m_table->setAccessibleName(tr("审计记录"));
    m_table->setHorizontalHeaderLabels({tr("序号"), tr("本地时间"), tr("用户"), tr("事件"), tr("记录仪"),
                                        tr("原值"), tr("新值"), tr("原因")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    rows->addWidget(m_table, 1);

    auto* bottom = new QHBoxLayout;
    m_state = new QLabel;
    m_state->setObjectName(QStringLiteral("lblAuditState"));
    m_state->setAccessibleName(tr("审计记录状态"));
    m_state->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bottom->addWidget(m_state, 1);
    QPushButton* check = button(QStringLiteral("cmdAuditVerify"), tr("核对摘要链"));
    QPushButton* csv = button(QStringLiteral("cmdAuditCsv"), tr("导出CSV"));
    QPushButton* pdf = button(QStringLiteral("cmdAuditPdf"), tr("导出PDF"));
    pdf->setToolTip(tr("把列出的条目连同摘要链的核对结果写成 PDF 文件"));
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
    bottom->addWidget(check);
    bottom->addWidget(csv);
    bottom->addWidget(pdf);
    bottom->addWidget(close);
    rows->addLayout(bottom);

    connect(search, &QPushButton::clicked, this, [this] { query(); });
    connect(check, &QPushButton::clicked, this, [this] { verify(); });
    connect(csv, &QPushButton::clicked, this, [this] { chooseCsvFile(); });
    connect(pdf, &QPushButton::clicked, this, [this] { choosePdfFile(); });
    // A Close button has the reject role, so the box emits rejected when it is pressed.
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Comes last because it reads the filter widgets and writes to the table and the state label,
    // which must exist by then. With the filter still empty it lists the whole trail.
    query();
}

bool AuditDialog::query() {
    bool bad = false;
    // Members of a braced list are evaluated in order, and both time fields share the flag, so one
    // unreadable time is enough to refuse the query.
    AuditFilter filter{m_recorder->currentText().trimmed(), m_user->text().trimmed(),
                       m_kind->currentData().toString(), localTime(m_from->text(), false, &bad),
                       localTime(m_to->text(), true, &bad)};
    // Leaving before anything is assigned keeps the earlier entries, their filter and the table
    // together as they were.
    if (bad) {
        m_state->setText(tr("时间格式应为 2026-12-31 08:30 或 2026-12-31"));
        return false;
    }
    QString error;
    // Entries and filter are replaced together, even when reading fails, so that a PDF names the
    // selection its entries were read with and the table shows no rows of an earlier query.
    m_entries = m_archive.auditEntries(filter, &error);
    m_filter = filter;
    fillTable();
    if (!error.isEmpty()) {
        m_state->setText(tr("审计记录无法读取：%1").arg(error));
        return false;
    }
    // The times are tested for being present, not for their value, so a limit of 0 milliseconds
    // still counts as a filter.
    const bool everything = filter.recorder.isEmpty() && filter.user.isEmpty() && filter.kind.isEmpty() &&
                            !filter.fromUtcMs && !filter.toUtcMs;
    m_state->setText(
        everything ? tr("全部条目：%1条").arg(m_entries.size())
                   : tr("%1条（%2）").arg(QString::number(m_entries.size()), auditSelectionText(filter)));
    return true;
}

void AuditDialog::fillTable() {
    // Sets the row count first, since setItem() needs an existing row; rows left over from a
    // longer result go away with it. The table owns its items and deletes those that are replaced.
    m_table->setRowCount(int(m_entries.size()));
    for (int row = 0; row < int(m_entries.size()); ++row) {
        const AuditEntry& e = m_entries[std::size_t(row)];
        const QStringList cells{QString::number(e.seq),
                                e.localTime.left(19).replace(u'T', u' '),
                                e.user,
                                auditKindText(e.event.kind),
                                e.event.recorder,
                                e.event.oldValue,
                                e.event.newValue,
                                e.event.reason};
        for (int column = 0; column < cells.size(); ++column)
            m_table->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    m_table->resizeColumnsToContents();
}

bool AuditDialog::exportCsv(const QString& path, QString* error) const {
    // Written from the entries held in memory, without another read of the archive, so the file
    // matches the last query.
    return writeFileAtomically(path, auditCsv(m_entries), error);
}

void AuditDialog::chooseCsvFile() {
    const QString path = QFileDialog::getSaveFileName(this, tr("导出审计记录"),
                                                      QStringLiteral("审计记录.csv"), tr("CSV 文件 (*.csv)"));
    // An empty path means that the file dialog was cancelled; the state label keeps its text.
    if (path.isEmpty())
        return;
    QString error;
    if (exportCsv(path, &error))
        m_state->setText(
            tr("已导出%n条到 %1", nullptr, int(m_entries.size())).arg(QDir::toNativeSeparators(path)));
    else
        m_state->setText(tr("未能导出到 %1：%2").arg(QDir::toNativeSeparators(path), error));
}

void AuditDialog::verify() {
    const ArchiveAuditCheck result = m_archive.verifyAudit();
    // An unreadable trail is told apart from a broken chain first, because the check's result has
    // meaning only when reading worked.
    if (!result.ok)
        m_state->setText(tr("审计记录无法读取：%1").arg(result.error));
    else if (result.check.whole())
        m_state->setText(tr("审计记录完整：%n条，摘要链无断开", nullptr, int(result.check.checked)));
    else
        m_state->setText(tr("审计记录在第%1条断开：%2").arg(*result.check.broken).arg(result.check.reason));
}

bool AuditDialog::exportPdf(const QString& path, QString* error) {
    // The chain is verified afresh for each report, while entries and filter come from the last
    // query, so the check may cover entries added since then.
    const AuditReport report =
        auditReport(m_archive.archiveName(), m_filter, m_entries, m_archive.verifyAudit(), m_archive.actor());
    const QByteArray pdf = auditPdf(report, error);
    // An empty result counts as failure and stops before the write, so a file already at that path
    // is not replaced. Both steps report through the same error text.
    return !pdf.isEmpty() && writeFileAtomically(path, pdf, error);
}

void AuditDialog::choosePdfFile() {
    const QString path = QFileDialog::getSaveFileName(this, tr("导出审计记录"),
                                                      QStringLiteral("审计记录.pdf"), tr("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!exportPdf(path, &error)) {
        m_state->setText(tr("未能导出到 %1：%2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    m_state->setText(
        tr("已导出%n条到 %1", nullptr, int(m_entries.size())).arg(QDir::toNativeSeparators(path)));
}

} // namespace kt
