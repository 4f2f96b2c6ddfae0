#pragma once

#include "records/recordtable.h"

#include <QAbstractTableModel>
#include <QModelIndexList>
#include <QVector>

#include <memory>

namespace kt {

// The records workspace's table: one row per record, columns "序号", "时间" and one per channel named by
// its type and unit. A table that knows its instants shows each time with its offset and sorts time by
// instant. Sorting keeps an order of rows beside the table instead of moving its columns, so
// half a million records sort in a fraction of a second and the table itself is shared unchanged.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kNumberColumn = 0;
    static constexpr int kTimeColumn = 1;
    static constexpr int kFirstChannelColumn = 2;
    // Qt::UserRole: the table row of a view row; the sort key of a cell.
    static constexpr int kTableRowRole = Qt::UserRole;

    explicit RecordTableModel(QObject* parent = nullptr);

    // asRead: the values as read when table holds corrected ones; corrected[c] marks channel c's header
    // ("已校准") and gives its cells the value as read as a tool tip.
    void setTable(std::shared_ptr<const RecordTable> table, std::shared_ptr<const RecordTable> asRead = {},
                  QVector<bool> corrected = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Stable: equal keys keep the order of the download. Records without a date sort before the others.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int tableRow(int viewRow) const { return m_order.at(viewRow); }
    int viewRow(int tableRow) const { return m_position.at(tableRow); }

    // The selected cells as tab-separated text, one line per row that has a selected cell, CR LF between
    // lines, in view order; a cell of the spanned columns that is not selected stays empty.
    QString tabSeparated(const QModelIndexList& cells) const;
    QString cellText(int viewRow, int column) const;
    // The 序号 of a table row: its record number, or its place in a range without them.
    std::int64_t shownNumber(int row) const;

private:
    void sortRows(); // m_order and m_position by the sort column and order

    bool isCorrected(int column) const;

    std::shared_ptr<const RecordTable> m_table;
    std::shared_ptr<const RecordTable> m_asRead;
    QVector<bool> m_corrected; // [channel]
    int m_sortColumn = kNumberColumn;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QVector<int> m_order;    // [view row] table row
    QVector<int> m_position; // [table row] view row
};

} // namespace kt
