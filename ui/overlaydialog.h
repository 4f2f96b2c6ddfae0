#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace kt {

class ArchiveCommands;
class RecordsWorkspace;

// "叠加对比": another period, or another recorder, from the archive laid over the workspace's chart.
class OverlayDialog : public QDialog {
    Q_OBJECT
public:
    OverlayDialog(ArchiveCommands& archive, RecordsWorkspace& workspace, const QString& recorder,
                  QWidget* parent = nullptr);

    // "叠加": reads the range and lays it over the chart; false when it cannot be read (the operator is
    // told why).
    bool layOver();

private:
    ArchiveCommands& m_archive;
    RecordsWorkspace& m_workspace;
    QComboBox* m_recorder = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
};

} // namespace kt
