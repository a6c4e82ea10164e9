/*
 * A single-selection, read-only list view over ListBoxModel, with its heading and rows drawn by
 * ListHeaderView and ListRowDelegate. Row operations go straight to the model. The view re-emits
 * each selection change as a single row index. It sizes its columns from the width rules itself,
 * and does so again after every resize. When the model is reset, the view scrolls back to its
 * first row.
 */
#include "platform/widgets/ListBox.h"

#include "platform/widgets/ListBoxModel.h"
#include "platform/widgets/ListHeaderView.h"
#include "platform/widgets/ListRowDelegate.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace platform {

// Empty parts of columnWidths are dropped, so "100,,*" gives only two rules.
ListBox::ListBox(const QStringList& headings, const QString& columnWidths, QWidget* parent)
    : QTreeView(parent), m_model(new ListBoxModel(headings, this)),
      m_delegate(new ListRowDelegate(this)), m_widths(columnWidths.split(u',', Qt::SkipEmptyParts))
{
    setHeader(new ListHeaderView(this));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setSortingEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::ClickFocus);
    header()->setStretchLastSection(false);
    // Columns are sized only by applyColumnWidths: the user cannot drag them, and no column
    // stretches.
    header()->setSectionResizeMode(QHeaderView::Fixed);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit selectionChanged(selectedRowIndex()); });
    applyColumnWidths();
}

int ListBox::rowCount() const
{
    return m_model->rowCount();
}

int ListBox::columnCount() const
{
    return m_model->columnCount();
}

void ListBox::removeAllRows()
{
    m_model->removeAllRows();
}

void ListBox::addRow(const QStringList& cells)
{
    m_model->addRow(cells);
}

void ListBox::setCells(std::vector<ListCell> cells)
{
    m_model->setCells(std::move(cells));
}

std::vector<ListCell> ListBox::reusableCells()
{
    return m_model->reusableCells();
}

void ListBox::removeRowAt(int row)
{
    m_model->removeRowAt(row);
    // Qt would move the selection to a neighbour; a removed row leaves none.
    selectionModel()->clearSelection();
}

qint64 ListBox::rowTagAt(int row) const
{
    return m_model->rowTag(row);
}

void ListBox::setRowTagAt(int row, qint64 tag)
{
    m_model->setRowTag(row, tag);
}

QString ListBox::cellTextAt(int row, int column) const
{
    return m_model->cellText(row, column);
}

void ListBox::setCellTextAt(int row, int column, const QString& text)
{
    m_model->setCellText(row, column, text);
}

void ListBox::setStripedRows(bool striped)
{
    m_delegate->setStriped(striped);
    viewport()->update();
}

int ListBox::selectedRowIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Single selection means at most one row is selected, and an empty selection gives -1.
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void ListBox::setSelectedRowIndex(int row)
{
    // Any index outside the rows, such as -1, clears the selection instead of selecting.
    if (row < 0 || row >= rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->select(m_model->index(row, 0),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(m_model->index(row, 1));
}

void ListBox::reset()
{
    // Qt calls reset whenever the model is reset, which happens after removeAllRows or setCells.
    QTreeView::reset();
    scrollToTop();
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    applyColumnWidths();
}

void ListBox::applyColumnWidths()
{
    // Example with a 400-pixel viewport and the rules "100,25%,*,*": column 0 gets 100, and column
    // 1 gets 400*25/100 = 100. That leaves 200 for the two star columns, 100 each. Columns with no
    // rule count as "*".
    const int total = viewport()->width();
    std::vector<int> widths(size_t(columnCount()), -1);
    int used = 0;
    int stars = 0;
    for (int column = 0; column < columnCount(); ++column) {
        const QString rule =
            column < m_widths.size() ? m_widths[column].trimmed() : QStringLiteral("*");
        if (rule == u"*") {
            ++stars;
            continue;
        }
        const int width =
            rule.endsWith(u'%') ? total * rule.chopped(1).toInt() / 100 : rule.toInt();
        widths[size_t(column)] = width;
        used += width;
    }
    // If the fixed widths use up the whole viewport, the star columns get a width of 0 and are
    // hidden.
    const int share = stars ? std::max(0, total - used) / stars : 0;
    for (int column = 0; column < columnCount(); ++column) {
        const int width = widths[size_t(column)] < 0 ? share : widths[size_t(column)];
        // A width of 0 hides the column, whether it comes from a star share or from a "0" rule.
        setColumnHidden(column, width == 0);
        header()->resizeSection(column, width);
    }
}

} // namespace platform
