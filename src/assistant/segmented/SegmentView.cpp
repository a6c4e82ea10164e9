#include "assistant/segmented/SegmentView.h"

#include "assistant/segmented/ParagraphSegments.h"
#include "assistant/segmented/SegmentLines.h"
#include "assistant/segmented/WrapMarks.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <utility>

namespace {
QTextBlockFormat ownBlockFormat(QTextBlockFormat format)
{
    format.clearProperty(QTextFormat::LayoutDirection);
    return format;
}

} // namespace

SegmentView::SegmentView(QTextDocument& view, QTextDocument& text, bool breakLongWords)
    : m_view(view), m_text(text), m_breakLongWords(breakLongWords), m_unaligned(view),
      m_lines(view), m_untidy(view)
{
    // The area's own history would hold its segments: the text keeps the one that counts.
    m_view.setUndoRedoEnabled(false);
    connect(&m_text, &QTextDocument::contentsChange, this, &SegmentView::textChanged);
    connect(&m_view, &QTextDocument::contentsChange, this, &SegmentView::areaChanged);
    // Between two breaks the window has time for input, drawing and the network.
    m_alignTimer.setSingleShot(true);
    m_alignTimer.setInterval(5);
    connect(&m_alignTimer, &QTimer::timeout, this, &SegmentView::alignRest);
}

// ---- positions

int SegmentView::textLength(const QTextBlock& block, int to) const
{
    const int from = block.position();
    return to - from - (m_breakLongWords ? wrapmarks::count(block, from, to) : 0);
}

int SegmentView::toText(int viewPosition) const
{
    int text = 0;
    for (QTextBlock block = m_view.begin(); block.isValid(); block = block.next()) {
        const int end = block.position() + block.length() - 1;
        if (viewPosition <= end) {
            return text + textLength(block, std::max(viewPosition, block.position()));
        }
        text += textLength(block, end) + (segments::continuesParagraph(block.next()) ? 0 : 1);
    }
    return text;
}

int SegmentView::toView(int textPosition) const
{
    int text = 0;
    for (QTextBlock block = m_view.begin(); block.isValid(); block = block.next()) {
        const int length = textLength(block, block.position() + block.length() - 1);
        const bool joined = segments::continuesParagraph(block.next());
        // At a break, the place is the start of the next segment, as at a wrapped line's.
        if (textPosition < text + length || (textPosition == text + length && !joined)) {
            const int index = textPosition - text;
            const int offset =
                !m_breakLongWords || index == 0 ? index : wrapmarks::offsetOf(block, index - 1) + 1;
            return block.position() + offset;
        }
        text += length + (joined ? 0 : 1);
    }
    return m_view.characterCount() - 1;
}

QTextCursor SegmentView::inText(const QTextCursor& view) const
{
    QTextCursor cursor(&m_text);
    cursor.setPosition(toText(view.anchor()));
    cursor.setPosition(toText(view.position()), QTextCursor::KeepAnchor);
    return cursor;
}

std::vector<int> SegmentView::segmentStarts(int textPosition) const
{
    QTextBlock block = m_view.findBlock(toView(textPosition));
    while (segments::continuesParagraph(block)) {
        block = block.previous();
    }
    std::vector<int> starts{0};
    for (int at = 0; segments::continuesParagraph(block.next()); block = block.next()) {
        at += textLength(block, block.position() + block.length() - 1);
        starts.push_back(at);
    }
    return starts;
}

// ---- keeping the area's document in step with the text

void SegmentView::pause()
{
    m_following = true;
}

void SegmentView::redrawAll()
{
    m_following = false;
    redraw(0, m_view.characterCount() - 1, 0, m_text.characterCount() - 1);
}

void SegmentView::textChanged(int from, int removed, int added)
{
    if (!m_following) {
        redraw(toView(from), toView(from + removed), from,
               std::min(from + added, m_text.characterCount() - 1));
    }
}

// Puts [from, to) of the text in the place of [viewFrom, viewTo) of the area's document.
void SegmentView::redraw(int viewFrom, int viewTo, int from, int to)
{
    settleLayout();
    const QScopedValueRollback rendering(m_rendering, true);
    QTextCursor view(&m_view);
    view.beginEditBlock();
    view.setPosition(viewFrom);
    view.setPosition(viewTo, QTextCursor::KeepAnchor);
    view.removeSelectedText();
    if (from == 0) {
        // The first paragraph has no separator before it to carry its formats.
        view.setBlockFormat(ownBlockFormat(m_text.firstBlock().blockFormat()));
        view.setBlockCharFormat(m_text.firstBlock().charFormat());
    }
    const int start = view.position();
    render(view, from, to);
    QTextCursor tidying(view);
    segments::tidy(tidying, start, view.position());
    view.endEditBlock();
    alignAround(start, view.position());
}

// Inserts [from, to) of the text at the cursor in the area's document.
void SegmentView::render(QTextCursor& view, int from, int to)
{
    for (QTextBlock block = m_text.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int start = block.position();
        if (start > from) {
            view.insertBlock(block.blockFormat(), block.charFormat());
        }
        const int first = std::max(from, start);
        const int last = std::min(to, start + block.length() - 1);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment run = it.fragment();
            const int runStart = std::max(first, run.position());
            const int runEnd = std::min(last, run.position() + run.length());
            if (runStart >= runEnd) {
                continue;
            }
            const QString text = run.text().mid(runStart - run.position(), runEnd - runStart);
            if (m_breakLongWords) {
                wrapmarks::insert(view, text, run.charFormat());
            } else {
                view.insertText(text, run.charFormat());
            }
        }
    }
}

// A change the area made by itself: the text follows it, and the area is tidied once the change
// has run its course.
void SegmentView::areaChanged(int from, int, int added)
{
    if (m_rendering) {
        return;
    }
    const int viewEnd = m_view.characterCount() - 1;
    const int to = std::min(from + added, viewEnd);
    const int textFrom = toText(from);
    const int textAdded = toText(to) - textFrom;
    const int textRemoved = (m_text.characterCount() - 1) - (toText(viewEnd) - textAdded);
    QTextCursor cursor(&m_text);
    cursor.setPosition(textFrom);
    cursor.setPosition(textFrom + textRemoved, QTextCursor::KeepAnchor);
    // A highlighter redrawing the area reports its paragraphs as changed.
    if (textRemoved == textAdded &&
        QTextDocumentFragment(cursor).toRawText() == areaText(from, to)) {
        return;
    }
    {
        const QScopedValueRollback following(m_following, true);
        copyFromArea(cursor, from, to);
    }
    if (m_untidy.widen(from, to)) {
        // Not while the area is still telling of its change.
        QMetaObject::invokeMethod(this, &SegmentView::tidyArea, Qt::QueuedConnection);
    }
}

// Calls `run` for each text run of the area's document in [from, to), with its characters
// without the area's breaks, and `paragraph` for each paragraph end.
void SegmentView::forEachInArea(
    int from, int to, const std::function<void(const QTextBlock&)>& paragraph,
    const std::function<void(const QString&, const QTextCharFormat&)>& run) const
{
    for (QTextBlock block = m_view.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from && !segments::continuesParagraph(block)) {
            paragraph(block);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start < end) {
                run(wrapmarks::textOf(fragment, start, end),
                    wrapmarks::withoutBreaks(fragment.charFormat()));
            }
        }
    }
}

// The characters of [from, to) of the area's document as the text holds them.
QString SegmentView::areaText(int from, int to) const
{
    QString text;
    forEachInArea(
        from, to, [&](const QTextBlock&) { text += QChar::ParagraphSeparator; },
        [&](const QString& characters, const QTextCharFormat&) { text += characters; });
    return text;
}

void SegmentView::copyFromArea(QTextCursor& cursor, int from, int to) const
{
    // One step of the history, unless a plain editor would merge it with typing around it.
    const bool oneStep = cursor.hasSelection() || m_view.findBlock(from) != m_view.findBlock(to);
    if (oneStep) {
        cursor.beginEditBlock();
    }
    cursor.removeSelectedText();
    forEachInArea(
        from, to,
        [&](const QTextBlock& block) {
            cursor.insertBlock(ownBlockFormat(block.blockFormat()),
                               wrapmarks::withoutBreaks(block.charFormat()));
        },
        [&](const QString& characters, const QTextCharFormat& format) {
            cursor.insertText(characters, format);
        });
    if (oneStep) {
        cursor.endEditBlock();
    }
}

void SegmentView::tidyArea()
{
    if (m_untidy.isEmpty()) {
        return;
    }
    // Follows the change through the edits made here.
    const PendingBlocks changed = std::exchange(m_untidy, PendingBlocks(m_view));
    settleLayout();
    {
        const QScopedValueRollback rendering(m_rendering, true);
        QTextCursor cursor(&m_view);
        cursor.beginEditBlock();
        segments::tidy(cursor, changed.first(), changed.last());
        cursor.endEditBlock();
    }
    alignAround(changed.first(), changed.last());
}

void SegmentView::alignLines()
{
    m_atWidth = true;
    align(segments::alignToLines, 0, m_view.characterCount() - 1, kBreaksAtOnce);
}

// An edit while Qt still lays the document out leaves the blocks after it without lines (see
// BlockLines.h), so a short text is laid out at once before one: its first breaks then move with
// the change too. A long one is laid out while the window waits, as a plain editor lays it out.
void SegmentView::settleLayout()
{
    if (m_view.characterCount() <= kLaidOutAtOnce) {
        while (m_lines.layOutNext()) {
        }
    }
}

void SegmentView::alignAround(int from, int to)
{
    align(segments::alignAroundChange, from, to, kBreaksAtOnce);
}

void SegmentView::align(Aligner aligner, int from, int to, int limit)
{
    if (!m_atWidth) {
        return;
    }
    settleLayout();
    // The area may change its width while the breaks move, as its scroll bar comes or goes, and
    // a break moved before every block has lines would leave the blocks after it without any.
    if (m_aligning || !m_lines.complete()) {
        alignLater(0, m_view.characterCount() - 1);
        return;
    }
    const QScopedValueRollback rendering(m_rendering, true);
    const QScopedValueRollback aligning(m_aligning, true);
    QTextCursor cursor(&m_view);
    const int rest = aligner(cursor, from, to, limit);
    if (rest >= 0) {
        alignLater(rest, std::max(rest, to));
    }
}

// A change moves the breaks beside it at once; breaks further on move while the window waits for
// input, so that no key waits for a whole paragraph, as in one block it would.
void SegmentView::alignLater(int from, int to)
{
    m_unaligned.widen(from, to);
    if (!m_alignTimer.isActive()) {
        m_alignTimer.start();
    }
}

// Lays out blocks and moves breaks one at a time for as long as a turn of the window may take.
void SegmentView::alignRest()
{
    QElapsedTimer turn;
    turn.start();
    while (!m_unaligned.isEmpty() && turn.elapsed() < kTurnMs) {
        if (!m_lines.complete()) {
            if (!m_lines.layOutNext()) {
                // Until the area has a width.
                return;
            }
            continue;
        }
        const PendingBlocks rest = std::exchange(m_unaligned, PendingBlocks(m_view));
        align(segments::alignToLines, rest.first(), rest.last(), 1);
    }
    if (!m_unaligned.isEmpty()) {
        m_alignTimer.start();
    }
}
