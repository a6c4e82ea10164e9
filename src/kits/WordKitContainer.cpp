/*
 * Keeps a container's paragraphs and tables in document order in m_items, which owns them, and its
 * paragraphs alone in m_paragraphs for lookup by index.
 */
#include "kits/WordKitContainer.h"

#include "kits/WordKitIndex.h"
#include "kits/WordKitTable.h"

namespace kits::WordKit {

Container::Container() = default;
Container::~Container() = default;

Paragraph& Container::AppendParagraph(const QString& value)
{
    auto paragraph = std::make_unique<WordKit::Paragraph>(value);
    // The pointer is taken before the move, which leaves paragraph empty.
    m_paragraphs.push_back(paragraph.get());
    m_items.emplace_back(std::move(paragraph));
    return *m_paragraphs.back();
}

Paragraph& Container::Paragraph(int index)
{
    return elementAt(m_paragraphs, index, "Paragraph");
}

Table& Container::AppendTable(int columnCount, int rowCount)
{
    auto table = std::make_unique<WordKit::Table>(columnCount, rowCount);
    WordKit::Table& result = *table;
    m_items.emplace_back(std::move(table));
    return result;
}

} // namespace kits::WordKit
