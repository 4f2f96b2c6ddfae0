/*
 * Presents a shared record table to Qt views in sorted order without moving the records. m_order
 * leads from a view row to a table row and m_position leads back; sortRows() rebuilds both, called
 * by setTable() within a model reset and by sort() within a layout change. The sort column and
 * direction outlast a change of table. Whatever a view shows or copies goes through m_order, and a
 * second table with the values as read supplies the tooltips of corrected channels.
 */
#include "app/recordtablemodel.h"

#include "records/decodedtable.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <QCoreApplication>
#include <set>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::RecordTableModel)
};
} // namespace

RecordTableModel::RecordTableModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(std::make_shared<RecordTable>()) {}

void RecordTableModel::setTable(std::shared_ptr<const RecordTable> table,
                                std::shared_ptr<const RecordTable> asRead, QVector<bool> corrected) {
    beginResetModel();
    // A null table becomes an empty one, so the other methods can use m_table without checking it.
    m_table = table ? std::move(table) : std::make_shared<RecordTable>();
    // Tooltips look up asRead with this table's rows and channels, so a table of another shape is
    // dropped, and the correction flags with it.
    const bool matches = asRead && asRead->rowCount() == m_table->rowCount() &&
                         asRead->channelCount() == m_table->channelCount();
    m_asRead = matches ? std::move(asRead) : nullptr;
    m_corrected = matches ? std::move(corrected) : QVector<bool>();
    // Both vectors need their new size before sortRows(), which fills them in place.
    m_order.resize(m_table->rowCount());
    m_position.resize(m_table->rowCount());
    sortRows(); // new records keep the order the view shows
    endResetModel();
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : m_table->rowCount();
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFirstChannelColumn + m_table->channelCount();
}

std::int64_t RecordTableModel::shownNumber(int row) const {
    // An archive range keeps no record numbers: its rows are counted in their order instead.
    const std::int64_t number = m_table->numbers.at(row);
    // row is the table row, not the view row, so a counted number stays with its record when the
    // view is sorted: table row 4 shows 5 wherever it stands.
    return number > 0 ? number : row + 1;
}

QString RecordTableModel::cellText(int viewRow, int column) const {
    const int row = m_order.at(viewRow);
    if (column == kNumberColumn)
        return QString::number(shownNumber(row));
    // In a table with instants, a row whose time is kNoTime still takes the rowTimeText() branch.
    if (column == kTimeColumn)
        return m_table->hasInstants() && m_table->times.at(row) != RecordTable::kNoTime
                   ? readingTimeText(*m_table, row, true)
                   : rowTimeText(*m_table, row);
    return valueText(m_table->values.at(column - kFirstChannelColumn).at(row));
}

bool RecordTableModel::isCorrected(int column) const {
    // QVector::value() gives false for an index out of range. That covers the columns before the
    // first channel, whose index is negative, and a table set without flags.
    return m_corrected.value(column - kFirstChannelColumn);
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_order.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return index.column() == kTimeColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                             : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole: {
        if (!isCorrected(index.column()))
            return {};
        const int row = m_order.at(index.row());
        // m_asRead is not null here: setTable() keeps the flags only together with it.
        const double read = m_asRead->values.at(index.column() - kFirstChannelColumn).at(row);
        if (!RecordTable::isValue(read))
            return {};
        return Texts::tr("读数 %1，校准后 %2").arg(valueText(read), cellText(index.row(), index.column()));
    }
    // Gives the table row behind a view row, which differs from index.row() once the view is
    // sorted.
    case kTableRowRole:
        return m_order.at(index.row());
    default:
        return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal && isCorrected(section))
        return Texts::tr("按校准修正后的值；档案中保存的是读数，单元格的提示给出读数");
    if (role != Qt::DisplayRole)
        return {};
    // Counts view rows, so it runs 1, 2, 3 from the top under any sorting, unlike the record
    // number column.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == kNumberColumn)
        return Texts::tr("序号");
    if (section == kTimeColumn)
        return Texts::tr("时间");
    const int channel = section - kFirstChannelColumn;
    // The window's language; the CSV keeps the source header.
    const QString header = shownChannelHeader(*m_table, channel);
    if (!isCorrected(section))
        return header;
    // The mark goes inside a closing bracket if there is one: "T (℃)" becomes "T (℃，已校准)", while
    // "T" becomes "T (已校准)".
    return header.endsWith(u')') ? header.chopped(1) + Texts::tr("，%1)").arg(Texts::tr("已校准"))
                                 : Texts::tr("%1 (%2)").arg(header, Texts::tr("已校准"));
}

void RecordTableModel::sort(int column, Qt::SortOrder order) {
    // A column outside the table, such as -1, leaves the present order as it is.
    if (column < 0 || column >= columnCount())
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes, such as those of a selection, must stay with their records. Their table
    // rows are noted while m_order still holds the old order.
    const QModelIndexList before = persistentIndexList();
    QVector<int> tableRows;
    tableRows.reserve(before.size());
    for (const QModelIndex& index : before)
        tableRows.append(m_order.at(index.row()));

    sortRows();

    // m_position now holds the new order: an index on table row 7 that has moved to view row 3 is
    // replaced by one at row 3, in the same column.
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i)
        after.append(index(m_position.at(tableRows.at(i)), before.at(i).column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void RecordTableModel::sortRows() {
    // Each sort starts from the table's own order, so records with equal keys come out in that
    // order whatever sorting came before.
    std::iota(m_order.begin(), m_order.end(), 0);
    const RecordTable& t = *m_table;
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    // Descending swaps the operands instead of reversing the result, so the stable sort keeps
    // equal keys in table order in both directions.
    const auto sortBy = [&](const auto& key) {
        if (ascending)
            std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) { return key(a) < key(b); });
        else
            std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) { return key(b) < key(a); });
    };
    // A sort column kept from a table with more channels may not exist in this one. Then no branch
    // applies and the rows stay in table order.
    if (m_sortColumn == kNumberColumn) {
        sortBy([&](int r) { return shownNumber(r); });
    } else if (m_sortColumn == kTimeColumn) {
        // kNoTime is the smallest. By instant where the table knows them: the two showings of an hour the
        // clock was set back sort apart, each in its place.
        if (t.hasInstants())
            sortBy([&](int r) { return t.times[r] == RecordTable::kNoTime ? t.times[r] : t.instants[r]; });
        else
            sortBy([&](int r) { return t.times[r]; });
    } else if (m_sortColumn - kFirstChannelColumn < t.channelCount()) {
        // Records without a value sort first, as if they were the smallest.
        const QVector<double>& v = t.values.at(m_sortColumn - kFirstChannelColumn);
        // The first half of the pair decides before any value is compared. Records without a value
        // share one key, so they keep their table order, and in descending order they come last.
        sortBy([&](int r) { return RecordTable::isValue(v[r]) ? std::pair{1, v[r]} : std::pair{0, 0.0}; });
    }
    // Inverts m_order: the order 2, 0, 1 gives the positions 1, 2, 0.
    for (int i = 0; i < m_order.size(); ++i)
        m_position[m_order[i]] = i;
}

QString RecordTableModel::tabSeparated(const QModelIndexList& cells) const {
    // The columns of all selected cells together, so that each line has the same number of fields.
    std::set<int> columns;
    std::map<int, std::set<int>> rows; // view row -> selected columns
    for (const QModelIndex& cell : cells) {
        if (!cell.isValid() || cell.model() != this)
            continue;
        columns.insert(cell.column());
        rows[cell.row()].insert(cell.column());
    }
    QString out;
    // The map is ordered by view row, so lines follow the screen from top to bottom, however the
    // cells were picked.
    for (const auto& [row, selected] : rows) {
        if (!out.isEmpty())
            out += QStringLiteral("\r\n");
        bool first = true;
        for (const int column : columns) {
            if (!first)
                out += u'\t';
            first = false;
            // A cell not selected leaves its field empty to keep the columns aligned: a in row 0,
            // column 1 and b in row 1, column 2 give "a\t\r\n\tb".
            if (selected.count(column))
                out += cellText(row, column);
        }
    }
    return out;
}

} // namespace kt
