#pragma once

#include "platform/widgets/ListCell.h"

#include <QStringList>
#include <QTreeView>
#include <vector>

namespace platform {

class ListBoxModel;
class ListRowDelegate;

// A multi-column list of text rows with at most one selected row. Rows count from 0;
// selectedRowIndex() is -1 when no row is selected.
class ListBox : public QTreeView {
    Q_OBJECT
public:
    // columnWidths: comma-separated pixels, "N%" of the list's width, or "*" for the rest.
    ListBox(const QStringList& headings, const QString& columnWidths, QWidget* parent = nullptr);

    int rowCount() const;
    int columnCount() const;
    void removeAllRows();
    void addRow(const QStringList& cells);
    // Replaces every row at once: cells row after row, columnCount() per row.
    void setCells(std::vector<ListCell> cells);
    // Empty storage to fill for setCells, with the room of the rows it last replaced.
    std::vector<ListCell> reusableCells();
    void removeRowAt(int row);
    int lastAddedRowIndex() const { return rowCount() - 1; }
    QString cellTextAt(int row, int column) const;
    void setCellTextAt(int row, int column, const QString& text);
    // A number the list's owner keeps with a row: it stays with the row while other rows come
    // and go, and goes with it. 0 until set.
    qint64 rowTagAt(int row) const;
    void setRowTagAt(int row, qint64 tag);

    // Even rows are pale yellow unless turned off here.
    void setStripedRows(bool striped);

    int selectedRowIndex() const;
    void setSelectedRowIndex(int row);

    // A refilled list shows its first row, wherever the old rows were scrolled to.
    void reset() override;

signals:
    void selectionChanged(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColumnWidths();

    ListBoxModel* m_model;
    ListRowDelegate* m_delegate;
    QStringList m_widths;
};

} // namespace platform
