#include "assistant/segmented/BlockLines.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {
bool hasLines(const QTextBlock& block)
{
    return !block.isValid() || !block.isVisible() || block.layout()->lineCount() > 0;
}
} // namespace

BlockLines::BlockLines(QTextDocument& document) : m_document(document), m_from(&document) {}

bool BlockLines::complete()
{
    return !firstWithout().isValid();
}

QTextBlock BlockLines::firstWithout()
{
    // A plain text layout lays blocks out as they are shown, and never stops short.
    if (qobject_cast<QPlainTextDocumentLayout*>(m_document.documentLayout())) {
        return {};
    }
    QTextBlock block = m_from.block();
    // A change of width or font takes the lines of every block, and Qt lays them out again from
    // the first.
    if (!hasLines(block.previous())) {
        block = m_document.firstBlock();
    }
    while (block.isValid() && hasLines(block)) {
        block = block.next();
    }
    m_from = QTextCursor(block.isValid() ? block : m_document.lastBlock());
    return block;
}

bool BlockLines::layOutNext()
{
    const QTextBlock block = firstWithout();
    return block.isValid() && layOut(block);
}

qreal BlockLines::layOutDownTo(qreal bottom)
{
    const QAbstractTextDocumentLayout& layout = *m_document.documentLayout();
    QTextBlock block = firstWithout();
    // The blocks before the first without lines have theirs.
    const auto reached = [&] {
        const QTextBlock last = block.isValid() ? block.previous() : m_document.lastBlock();
        return last.isValid() ? layout.blockBoundingRect(last).bottom() : 0.0;
    };
    while (block.isValid() && reached() < bottom && layOut(block)) {
        block = firstWithout();
    }
    return reached();
}

bool BlockLines::layOut(const QTextBlock& block)
{
    // Carries on Qt's layout up to the block, when it is still at work.
    m_document.documentLayout()->blockBoundingRect(block);
    if (!hasLines(block)) {
        m_document.markContentsDirty(block.position(), block.length());
    }
    return hasLines(block);
}
