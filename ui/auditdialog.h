#pragma once

#include "archive/audittrail.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace kt {

class ArchiveCommands;

// "审计记录": the archive's audit entries with a filter by recorder, user, kind and local time, the chain
// check and the entries shown as CSV or PDF.
class AuditDialog : public QDialog {
    Q_OBJECT
public:
    explicit AuditDialog(ArchiveCommands& archive, QWidget* parent = nullptr);

    // "查询": reads the entries the filter asks for; false (the reason on lblAuditState) when it cannot.
    bool query();
    // "导出CSV": the entries shown into the file, atomically.
    [[nodiscard]] bool exportCsv(const QString& path, QString* error) const;
    // "导出PDF": the entries shown, which ones they are and the whole chain as checked now, into the file
    // atomically.
    [[nodiscard]] bool exportPdf(const QString& path, QString* error);
    // "核对": the chain of the whole trail; its outcome on lblAuditState.
    void verify();

    const std::vector<AuditEntry>& entries() const { return m_entries; }

private:
    void chooseCsvFile();
    void choosePdfFile();
    void fillTable();

    ArchiveCommands& m_archive;
    QComboBox* m_recorder = nullptr;
    QLineEdit* m_user = nullptr;
    QComboBox* m_kind = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_state = nullptr;
    std::vector<AuditEntry> m_entries;
    AuditFilter m_filter; // the one m_entries were read with
};

} // namespace kt
