#include "ui/overlaydialog.h"

#include "app/archivecommands.h"
#include "app/recordsworkspace.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kt {

OverlayDialog::OverlayDialog(ArchiveCommands& archive, RecordsWorkspace& workspace, const QString& recorder,
                             QWidget* parent)
    : QDialog(parent)
    , m_archive(archive)
    , m_workspace(workspace) {
    setObjectName(QStringLiteral("frmOverlay"));
    setWindowTitle(tr("叠加对比"));
    auto* layout = new QVBoxLayout(this);
    auto* hint =
        new QLabel(tr("把档案中另一段时间或另一台记录仪的记录叠加到曲线上，起点与当前记录的起点对齐。"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    m_recorder = new QComboBox;
    m_recorder->setObjectName(QStringLiteral("cboOverlayRecorder"));
    m_recorder->setAccessibleName(tr("对比的记录仪"));
    m_recorder->setEditable(true);
    if (archive.archiveExists())
        m_recorder->addItems(archive.archivedRecorders());
    m_recorder->setEditText(recorder);
    m_from = new QLineEdit;
    m_from->setObjectName(QStringLiteral("txtOverlayFrom"));
    m_from->setAccessibleName(tr("对比起始时间"));
    m_from->setPlaceholderText(QStringLiteral("2024-05-01 00:00"));
    m_to = new QLineEdit;
    m_to->setObjectName(QStringLiteral("txtOverlayTo"));
    m_to->setAccessibleName(tr("对比结束时间"));
    m_to->setPlaceholderText(QStringLiteral("2024-05-31 23:59"));
    auto* form = new QFormLayout;
    form->addRow(tr("记录仪"), m_recorder);
    form->addRow(tr("从"), m_from);
    form->addRow(tr("至"), m_to);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton* lay = buttons->addButton(tr("叠加"), QDialogButtonBox::AcceptRole);
    lay->setObjectName(QStringLiteral("cmdOverlayLay"));
    lay->setAccessibleName(tr("叠加"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("取消"));
    layout->addWidget(buttons);
    connect(lay, &QPushButton::clicked, this, [this] {
        if (layOver())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool OverlayDialog::layOver() {
    const QString recorder = m_recorder->currentText().trimmed();
    if (recorder.isEmpty() || !m_archive.archiveExists())
        return false;
    std::optional<ArchiveCommands::BrowsedRange> read =
        m_archive.readRange(recorder, m_from->text(), m_to->text());
    if (!read)
        return false;
    m_workspace.setOverlay(std::move(read->range.table), read->source);
    return true;
}

} // namespace kt
