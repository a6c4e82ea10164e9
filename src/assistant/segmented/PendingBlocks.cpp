/*
 * Keeps the pending range as two block-start cursors that each change widens.
 */
#include "assistant/segmented/PendingBlocks.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

PendingBlocks::PendingBlocks(QTextDocument& document) : m_document(&document) {}

QTextCursor PendingBlocks::blockStart(int position) const
{
    // Clamping keeps a position past the end within the last block.
    const int last = m_document->characterCount() - 1;
    return QTextCursor(m_document->findBlock(std::clamp(position, 0, last)));
}

bool PendingBlocks::widen(int from, int to)
{
    // An empty range takes both ends; later ones only push an end outward.
    const bool first = isEmpty();
    if (first || from < m_first.position()) {
        m_first = blockStart(from);
    }
    if (first || to > m_last.position()) {
        m_last = blockStart(to);
    }
    return first;
}
