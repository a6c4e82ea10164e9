#pragma once

#include "platform/widgets/ListCell.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace platform {

// Plain text rows for ListBox; cheap enough for a hundred thousand rows.
class ListBoxModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListBoxModel(QStringList headings, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void removeAllRows();
    void addRow(const QStringList& cells);
    // Replaces every row at once: cells row after row, columnCount() per row.
    void setCells(std::vector<ListCell> cells);
    // No cells, but room for as many as the list held before it was last replaced.
    std::vector<ListCell> reusableCells();
    void removeRowAt(int row);
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);
    qint64 rowTag(int row) const;
    void setRowTag(int row, qint64 tag);

private:
    ListCell& cell(int row, int column) { return m_cells[size_t(row * columnCount() + column)]; }

    QStringList m_headings;
    std::vector<ListCell> m_cells;    // row after row: one allocation for a whole list
    std::vector<ListCell> m_replaced; // the rows before the last setCells, emptied later
    std::vector<qint64> m_tags;       // one per row once a row has one, else none at all
};

} // namespace platform
