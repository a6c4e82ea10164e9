/*
 * Keeps the rows as string lists in a vector and shows them as a flat Qt table whose column count
 * is the number of headings. Each edit wraps its change in the matching begin/end pair or
 * dataChanged signal, so attached views update. A row may hold fewer or more cells than there are
 * headings: missing cells read as empty text, and cells past the last heading are kept but never
 * shown.
 */
#include "platform/ListBoxModel.h"

namespace platform {

ListBoxModel::ListBoxModel(QStringList headings, QObject* parent)
    : QAbstractTableModel(parent), m_headings(std::move(headings))
{
}

int ListBoxModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a view is asking for a cell's children, and the table has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ListBoxModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headings.size());
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const
{
    // Tooltips repeat the cell's text; every other role gets an empty variant.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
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
    m_rows.clear();
    endResetModel();
}

void ListBoxModel::addRow(const QStringList& cells)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.push_back(cells);
    endInsertRows();
}

void ListBoxModel::setRows(std::vector<QStringList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ListBoxModel::removeRowAt(int row)
{
    // Out-of-range rows are ignored, so removing from an empty model does nothing.
    if (row < 0 || row >= rowCount()) {
        return;
    }
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

QString ListBoxModel::cellText(int row, int column) const
{
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    const QStringList& cells = m_rows[size_t(row)];
    return column >= 0 && column < cells.size() ? cells[column] : QString();
}

void ListBoxModel::setCellText(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return;
    }
    QStringList& cells = m_rows[size_t(row)];
    // Pads a short row up to the column first, so ["a"] with column 2 and text "x" becomes ["a",
    // "", "x"].
    while (cells.size() <= column) {
        cells << QString();
    }
    cells[column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

} // namespace platform
