/*
 * Declares the table model behind a list box. Headings fixed at construction set the columns, and
 * rows of cell text are added, replaced, edited or removed through its own methods.
 */
#pragma once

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
    void setRows(std::vector<QStringList> rows);
    void removeRowAt(int row);
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);

private:
    // Their count is the column count, whatever the rows hold.
    QStringList m_headings;
    // One entry per row; a row's cells are not padded to the heading count.
    std::vector<QStringList> m_rows;
};

} // namespace platform
