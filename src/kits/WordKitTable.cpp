/*
 * Builds the table model: a table owns rowCount rows, each row owns columnCount cells, and each
 * cell starts with one empty paragraph. Row and Cell look items up through elementAt.
 */
#include "kits/WordKitTable.h"

#include "kits/WordKitIndex.h"

namespace kits::WordKit {

TableCell::TableCell()
{
    AppendParagraph(QString());
}

TableRow::TableRow(int columnCount)
{
    for (int i = 0; i < columnCount; ++i) {
        m_cells.push_back(std::make_unique<TableCell>());
    }
}

TableCell& TableRow::Cell(int index)
{
    return elementAt(m_cells, index, "Cell");
}

Table::Table(int columnCount, int rowCount) : m_columnCount(columnCount)
{
    // Checked before any row is built, so every table has at least one cell, and the column count
    // later divided for widths is never zero.
    if (columnCount < 1 || rowCount < 1) {
        throw base::WordException(QStringLiteral("A table needs at least one column and one row"));
    }
    for (int i = 0; i < rowCount; ++i) {
        m_rows.push_back(std::make_unique<TableRow>(columnCount));
    }
}

TableRow& Table::Row(int index)
{
    return elementAt(m_rows, index, "Row");
}

} // namespace kits::WordKit
