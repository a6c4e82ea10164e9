#pragma once

#include "kits/WordKitParagraph.h"

#include <memory>
#include <variant>
#include <vector>

namespace kits::WordKit {

class Table;

// Something that holds paragraphs and tables in order: the document body, a table cell,
// a footer. Indices count from 0.
class Container {
public:
    Container();
    virtual ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    WordKit::Paragraph& AppendParagraph(const QString& value);
    // The paragraph at that index among this container's paragraphs (tables not counted).
    WordKit::Paragraph& Paragraph(int index);
    // Columns first: every cell starts with one empty paragraph.
    WordKit::Table& AppendTable(int columnCount, int rowCount);

    using Item = std::variant<std::unique_ptr<WordKit::Paragraph>, std::unique_ptr<WordKit::Table>>;
    const std::vector<Item>& items() const { return m_items; }

private:
    std::vector<Item> m_items;
    std::vector<WordKit::Paragraph*> m_paragraphs;
};

// The text at the foot of every page.
class Footer : public Container {};

} // namespace kits::WordKit
