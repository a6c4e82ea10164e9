#include "assistant/segmented/SegmentLines.h"

#include "assistant/segmented/ParagraphSegments.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace segments {

namespace {
enum class Alignment { Kept, Moved, Joined };

// The block as the area draws it; null when the area does not wrap it, or an input method is
// composing in it.
const QTextLayout* wrappedLayout(const QTextBlock& block)
{
    block.document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    const bool wraps = layout && layout->lineCount() > 0 &&
                       layout->textOption().wrapMode() != QTextOption::NoWrap &&
                       layout->preeditAreaText().isEmpty();
    return wraps ? layout : nullptr;
}

// Appends [from, from + count) of the block to a layout's text, with the formats of its runs.
void append(const QTextBlock& block, int from, int count, QString& text,
            QList<QTextLayout::FormatRange>& formats)
{
    const int start = block.position() + from;
    const int end = start + count;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment run = it.fragment();
        const int first = std::max(start, run.position());
        const int last = std::min(end, run.position() + run.length());
        if (first < last) {
            formats.append({int(text.size()), last - first, run.charFormat()});
            text += run.text().mid(first - run.position(), last - first);
        }
    }
}

// Where the drawn line of the whole paragraph that begins with the segment's last line ends: an
// offset in the segment, past its end when the line takes characters of the next segment; -1
// when Qt would end it inside a character.
int lineEnd(const QTextBlock& segment, const QTextLayout& layout)
{
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    const QTextBlock next = segment.next();
    const int own = segment.length() - 1 - last.textStart();
    const int nextLength = next.length() - 1;
    QTextOption option = layout.textOption();
    option.setTextDirection(segment.textDirection());
    // Enough of the next segment to fill the line, found by doubling.
    for (int more = 256;; more *= 2) {
        QString text;
        QList<QTextLayout::FormatRange> formats;
        append(segment, last.textStart(), own, text, formats);
        append(next, 0, std::min(more, nextLength), text, formats);
        QTextLayout probe(text, segment.document()->defaultFont());
        probe.setTextOption(option);
        probe.setFormats(formats);
        probe.beginLayout();
        QTextLine line = probe.createLine();
        line.setLineWidth(last.width());
        probe.endLayout();
        const int length = line.textLength();
        if (length < text.size() || more >= nextLength) {
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
            characters.setPosition(length);
            return characters.isAtBoundary() ? last.textStart() + length : -1;
        }
    }
}

// Moves the break before the segment `next` to a place of the area's document, in one edit: the
// layout and the highlighter then take up the two segments once, not a joined one in between.
void moveBreak(QTextCursor& cursor, const QTextBlock& next, int to)
{
    const QTextBlockFormat format = next.blockFormat();
    const int at = next.position();
    cursor.beginEditBlock();
    cursor.setPosition(at);
    cursor.deletePreviousChar();
    insertBreak(cursor, to >= at ? to - 1 : to, format);
    cursor.endEditBlock();
}

// Puts the break after the segment where the drawn line that holds its last line ends, or joins
// the next segment to it when all of that fits on the line.
Alignment alignBreak(QTextCursor& cursor, const QTextBlock& segment)
{
    const QTextLayout* layout = wrappedLayout(segment);
    const int line = layout ? lineEnd(segment, *layout) : -1;
    const int end = segment.length() - 1;
    if (line < 0 || line == end) {
        return Alignment::Kept;
    }
    const QTextBlock next = segment.next();
    const int nextLength = next.length() - 1;
    if (line - end >= nextLength) {
        // Not into a block so long that it would be cut again.
        if (end + nextLength > 2 * kLength) {
            return Alignment::Kept;
        }
        cursor.setPosition(next.position());
        cursor.deletePreviousChar();
        return Alignment::Joined;
    }
    moveBreak(cursor, next,
              line < end ? segment.position() + line : next.position() + (line - end));
    return Alignment::Moved;
}
} // namespace

int alignToLines(QTextCursor& cursor, int from, int to, int limit)
{
    QTextDocument& document = *cursor.document();
    // At the start of the last segment: a cursor set to a place would lay out the document up to
    // there.
    const QTextCursor end(document.findBlock(std::clamp(to, 0, document.characterCount() - 1)));
    // A segment keeps its start while the breaks after it move.
    int at = document.findBlock(from).position();
    for (bool carried = false;;) {
        const QTextBlock segment = document.findBlock(at);
        if (!segment.isValid() || (!carried && segment.position() > end.position())) {
            return -1;
        }
        Alignment alignment = Alignment::Kept;
        if (continuesParagraph(segment.next())) {
            if (limit-- == 0) {
                return at;
            }
            alignment = alignBreak(cursor, segment);
        }
        carried = alignment != Alignment::Kept;
        if (alignment != Alignment::Joined) {
            const QTextBlock next = document.findBlock(at).next();
            if (!next.isValid()) {
                return -1;
            }
            at = next.position();
        }
    }
}

int alignAroundChange(QTextCursor& cursor, int from, int to, int limit)
{
    const QTextBlock changed = cursor.document()->findBlock(from);
    // The segment before may now take the first words of the one that changed.
    const QTextBlock first = continuesParagraph(changed) ? changed.previous() : changed;
    return alignToLines(cursor, first.position(), to, limit);
}

} // namespace segments
