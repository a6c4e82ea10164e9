#include "assistant/segmented/SegmentedKeys.h"

#include "assistant/segmented/SegmentedAreaEvents.h"
#include "assistant/segmented/SegmentedEditor.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>

#include <algorithm>

namespace {
// What a plain editor takes from a key as typed text.
bool typesText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format) {
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) {
        return false;
    }
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()) ||
           first == u'\t';
}

} // namespace

SegmentedKeys::SegmentedKeys(SegmentedEditor& editor, SegmentedAreaEvents& events,
                             QAbstractScrollArea& area)
    : m_editor(editor), m_events(events), m_area(area)
{
}

bool SegmentedKeys::press(const QKeyEvent& event)
{
    return move(event) || edit(event);
}

int SegmentedKeys::moved(const QTextCursor& cursor, bool forward,
                         QTextLayout::CursorMode mode) const
{
    const int position = cursor.position();
    const QTextBlock paragraph = cursor.block();
    const int start = paragraph.position();
    const int length = paragraph.length() - 1;
    const int at = position - start;
    if (forward ? at == length : at == 0) {
        // On to the next paragraph, as over the line end it is.
        const int next = position + (forward ? 1 : -1);
        return next >= 0 && next < cursor.document()->characterCount() ? next : position;
    }
    // A few segments around the place are enough, unless the move runs to their edge: the
    // text is laid out in pieces that start and end at character boundaries.
    std::vector<int> starts = m_editor.segments().segmentStarts(position);
    starts.push_back(length);
    const QString text = paragraph.text();
    const auto segment = (forward ? std::upper_bound(starts.begin(), starts.end(), at)
                                  : std::lower_bound(starts.begin(), starts.end(), at)) -
                         starts.begin() - 1;
    const auto last = qsizetype(starts.size()) - 1;
    for (qsizetype reach = 1;; reach *= 2) {
        const int from = starts[std::max<qsizetype>(0, segment - reach)];
        const int to = starts[std::min(last, segment + 1 + reach)];
        const QTextLayout layout(text.mid(from, to - from));
        const int end = from + (forward ? layout.nextCursorPosition(at - from, mode)
                                        : layout.previousCursorPosition(at - from, mode));
        if ((forward && end == to && to < length) || (!forward && end == from && from > 0)) {
            continue;
        }
        return start + end;
    }
}

bool SegmentedKeys::move(const QKeyEvent& event)
{
    struct Step {
        QKeySequence::StandardKey key;
        bool right;
        QTextLayout::CursorMode mode;
        QTextCursor::MoveMode select;
    };
    static const Step steps[] = {
        {QKeySequence::MoveToNextChar, true, QTextLayout::SkipCharacters, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousChar, false, QTextLayout::SkipCharacters,
         QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextChar, true, QTextLayout::SkipCharacters, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousChar, false, QTextLayout::SkipCharacters,
         QTextCursor::KeepAnchor},
        {QKeySequence::MoveToNextWord, true, QTextLayout::SkipWords, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousWord, false, QTextLayout::SkipWords, QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextWord, true, QTextLayout::SkipWords, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousWord, false, QTextLayout::SkipWords, QTextCursor::KeepAnchor},
    };
    const auto step = std::find_if(std::begin(steps), std::end(steps),
                                   [&](const Step& s) { return event.matches(s.key); });
    if (step == std::end(steps)) {
        return false;
    }
    QTextCursor cursor = m_editor.textCursor();
    // Right and left follow the paragraph's direction.
    const bool rightToLeft = cursor.block().textDirection() == Qt::RightToLeft;
    const bool forward = step->right != rightToLeft;
    if (cursor.hasSelection() && step->select == QTextCursor::MoveAnchor &&
        step->mode == QTextLayout::SkipCharacters) {
        // As in a plain editor, the selection goes and the caret stays at its edge.
        cursor.setPosition(forward ? cursor.selectionEnd() : cursor.selectionStart());
    } else {
        cursor.setPosition(moved(cursor, forward, step->mode), step->select);
    }
    m_events.cursorMoved(cursor, step->select == QTextCursor::KeepAnchor);
    m_editor.showCursor(cursor);
    return true;
}

bool SegmentedKeys::edit(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Undo)) {
        m_editor.undo();
        return true;
    }
    if (event.matches(QKeySequence::Redo)) {
        m_editor.redo();
        return true;
    }
    QTextCursor cursor = m_editor.textCursor();
    if (event.matches(QKeySequence::Cut) && !cursor.hasSelection()) {
        return true;
    }
    if (!remove(event, cursor) && !insert(event, cursor)) {
        return false;
    }
    m_editor.showCursor(cursor);
    return true;
}

bool SegmentedKeys::insert(const QKeyEvent& event, QTextCursor& cursor) const
{
    if (event.matches(QKeySequence::InsertParagraphSeparator)) {
        cursor.insertBlock();
    } else if (event.matches(QKeySequence::InsertLineSeparator)) {
        cursor.insertText(QString(QChar::LineSeparator));
    } else if (typesText(event)) {
        cursor.insertText(event.text());
    } else {
        return false;
    }
    return true;
}

// The keys that remove text behind or ahead of the cursor, or its selection.
bool SegmentedKeys::remove(const QKeyEvent& event, QTextCursor& cursor)
{
    const bool plainBackspace =
        event.key() == Qt::Key_Backspace && !(event.modifiers() & ~Qt::ShiftModifier);
    if (plainBackspace || event.matches(QKeySequence::Backspace)) {
        cursor.deletePreviousChar();
    } else if (event.matches(QKeySequence::Cut)) {
        QMetaObject::invokeMethod(&m_area, "copy");
        cursor.removeSelectedText();
    } else if (event.matches(QKeySequence::Delete)) {
        if (cursor.hasSelection()) {
            cursor.removeSelectedText();
        } else {
            deleteForward(cursor);
        }
    } else if (event.matches(QKeySequence::DeleteEndOfLine)) {
        // To the paragraph's end, not the segment's: a plain editor's blocks are paragraphs.
        const QTextBlock paragraph = cursor.block();
        cursor.setPosition(paragraph.position() + paragraph.length() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else if (event.matches(QKeySequence::DeleteEndOfWord) ||
               event.matches(QKeySequence::DeleteStartOfWord)) {
        if (!cursor.hasSelection()) {
            const bool forward = event.matches(QKeySequence::DeleteEndOfWord);
            cursor.setPosition(moved(cursor, forward, QTextLayout::SkipWords),
                               QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
    } else {
        return false;
    }
    return true;
}

// Removes the character after the cursor as a plain editor's Delete does: in one removal, which
// merges with the next Delete's. A character of one code point goes from behind, where no
// paragraph needs to be read; a longer one takes its end from its paragraph, as in a plain
// editor, once.
void SegmentedKeys::deleteForward(QTextCursor& cursor)
{
    const int at = cursor.position();
    const QTextBlock paragraph = cursor.block();
    // A few code units on either side tell whether the caret stands at a character's start (an
    // input method or a screen reader may put it inside one) and where a short one ends.
    constexpr int kBefore = 64;
    const int from = std::max(paragraph.position(), at - kBefore);
    QTextCursor stretch = cursor;
    stretch.setPosition(from);
    stretch.setPosition(std::min(at + 6, paragraph.position() + paragraph.length() - 1),
                        QTextCursor::KeepAnchor);
    const QString around = stretch.selectedText();
    const int start = at - from;
    const int size = around.size() > start + 1 && around.at(start).isHighSurrogate() ? 2 : 1;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, around);
    characters.setPosition(start);
    const bool inside = !characters.isAtBoundary();
    characters.setPosition(start + size);
    if (inside || (around.size() > start + size && !characters.isAtBoundary())) {
        cursor.deleteChar();
    } else if (at + size < cursor.document()->characterCount()) {
        cursor.setPosition(at + size);
        // Qt's removal from behind would move a plain editor's cursor; its Delete leaves it.
        m_events.caretStays([&cursor] { cursor.deletePreviousChar(); });
    }
}
