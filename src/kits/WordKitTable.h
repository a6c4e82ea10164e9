#pragma once

#include "kits/WordKitContainer.h"

#include <memory>
#include <vector>

namespace kits::WordKit {

// A table cell holds paragraphs like the body does; it starts with one empty paragraph.
class TableCell : public Container {
public:
    TableCell();
};

class TableRow {
public:
    explicit TableRow(int columnCount);

    WordKit::TableCell& Cell(int index);
    const std::vector<std::unique_ptr<TableCell>>& cells() const { return m_cells; }

private:
    std::vector<std::unique_ptr<TableCell>> m_cells;
};

// A grid of equal columns with single borders.
class Table {
public:
    Table(int columnCount, int rowCount);

    WordKit::TableRow& Row(int index);
    int columnCount() const { return m_columnCount; }
    const std::vector<std::unique_ptr<TableRow>>& rows() const { return m_rows; }

private:
    int m_columnCount;
    std::vector<std::unique_ptr<TableRow>> m_rows;
};

} // namespace kits::WordKit
