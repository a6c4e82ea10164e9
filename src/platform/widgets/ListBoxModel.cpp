/*
 * Keeps the table's text cells in one flat vector, row after row, and derives the row count from
 * its size and the number of headings. Row tags live in a parallel vector that stays empty until
 * setRowTag first needs it; from then on it holds one entry per row, and addRow and removeRowAt
 * keep it in step. setCells swaps in a whole new table with a model reset. It keeps the old cells
 * until the event loop frees them or reusableCells hands their storage back.
 */
#include "platform/widgets/ListBoxModel.h"

namespace platform {

ListBoxModel::ListBoxModel(QStringList headings, QObject* parent)
    : QAbstractTableModel(parent), m_headings(std::move(headings))
{
}

int ListBoxModel::rowCount(const QModelIndex& parent) const
{
    // With no headings there are no columns, so the model reports no rows and never divides by
    // zero.
    return parent.isValid() || m_headings.isEmpty() ? 0 : int(m_cells.size()) / columnCount();
}

int ListBoxModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headings.size());
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole) {
        return {};
    }
    return cellText(index.row(), index.column());
}

QVariant ListBoxModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_headings.size()) {
        return m_headings[section];
    }
    return {};
}

void ListBoxModel::removeAllRows()
{
    beginResetModel();
    m_cells.clear();
    m_tags.clear();
    endResetModel();
}

void ListBoxModel::addRow(const QStringList& cells)
{
    const int row = rowCount();
    beginInsertRows({}, row, row);
    for (int column = 0; column < columnCount(); ++column) {
        // Missing cells are filled in as empty, and cells past the last column are dropped.
        m_cells.emplace_back(column < cells.size() ? cells[column] : QString());
    }
    if (!m_tags.empty()) {
        m_tags.push_back(0);
    }
    endInsertRows();
}

void ListBoxModel::setCells(std::vector<ListCell> cells)
{
    beginResetModel();
    m_cells.swap(cells);
    m_tags.clear();
    endResetModel();
    // If setCells runs again before the queued clear, this assignment frees the earlier rows at
    // once.
    m_replaced = std::move(cells);
    // Freeing a long list costs as much as a good part of filling one: do it once the new
    // rows are shown, and keep the room for the next fill.
    QMetaObject::invokeMethod(
        this, [this] { m_replaced.clear(); }, Qt::QueuedConnection);
}

std::vector<ListCell> ListBoxModel::reusableCells()
{
    std::vector<ListCell> cells;
    cells.swap(m_replaced);
    // clear keeps the vector's capacity, so the caller can fill it without reallocating.
    cells.clear();
    return cells;
}

void ListBoxModel::removeRowAt(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    beginRemoveRows({}, row, row);
    // Example: with 3 columns, row 2 is cells 6 to 8.
    const auto first = m_cells.begin() + row * columnCount();
    m_cells.erase(first, first + columnCount());
    if (!m_tags.empty()) {
        m_tags.erase(m_tags.begin() + row);
    }
    endRemoveRows();
}

QString ListBoxModel::cellText(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return {};
    }
    return m_cells[size_t(row * columnCount() + column)].text();
}

void ListBoxModel::setCellText(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return;
    }
    cell(row, column) = text;
    emit dataChanged(index(row, column), index(row, column));
}

qint64 ListBoxModel::rowTag(int row) const
{
    return row >= 0 && size_t(row) < m_tags.size() ? m_tags[size_t(row)] : 0;
}

void ListBoxModel::setRowTag(int row, qint64 tag)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    // A list whose rows carry no tag, such as a long recipe list, spends no memory on them.
    m_tags.resize(size_t(rowCount()));
    // Entries added by the resize start at 0, which matches what rowTag returns for a row with no
    // tag.
    m_tags[size_t(row)] = tag;
}

} // namespace platform
