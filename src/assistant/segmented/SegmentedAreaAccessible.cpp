/*
 * Serves assistive technology the segmented area as one editable text. Every offset is a place in
 * the editor's text, not in the area's document. A factory installed once builds this interface
 * for any scroll area whose direct child is a SegmentedEditor. Selection, caret, text and edits go
 * straight to the editor. Screen rectangles, hit tests, scrolling and line boundaries are worked
 * out on the area's document through SegmentView's position mapping.
 */
#include "assistant/segmented/SegmentedAreaAccessible.h"

#include "assistant/segmented/SegmentedEditor.h"

#include <QAbstractScrollArea>
#include <QTextBlock>

#include <algorithm>

namespace {
// Qt asks every factory about every object, so this answers null for anything that is not a scroll
// area with a SegmentedEditor as a direct child, and other factories or Qt's own interfaces serve
// it.
QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    auto* editor =
        area ? area->findChild<SegmentedEditor*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return editor ? new SegmentedAreaAccessible(*area, *editor) : nullptr;
}
} // namespace

SegmentedAreaAccessible::SegmentedAreaAccessible(QAbstractScrollArea& area, SegmentedEditor& editor)
    : QAccessibleWidget(&area, QAccessible::EditableText), m_area(area), m_editor(editor)
{
}

void SegmentedAreaAccessible::install()
{
    // A function-local static is initialised once, so however many areas call install, the factory
    // is registered a single time.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
}

void* SegmentedAreaAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Without these casts a reader would find only the widget interface and could neither read nor
    // edit the text.
    switch (type) {
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

QString SegmentedAreaAccessible::text(QAccessible::Text type) const
{
    // The value is the editor's whole text, so the area's segment breaks and invisible word breaks
    // never reach a reader.
    return type == QAccessible::Value ? m_editor.text().toPlainText()
                                      : QAccessibleWidget::text(type);
}

QAccessible::State SegmentedAreaAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const bool readOnly = m_editor.access().readOnly();
    state.multiLine = true;
    state.selectableText = true;
    state.readOnly = readOnly;
    state.editable = !readOnly;
    return state;
}

// An offset past the end lands on the end: 50 in a 40-character text gives 40, and -3 gives 0.
int SegmentedAreaAccessible::clamped(int offset) const
{
    return std::clamp(offset, 0, characterCount());
}

// ---- places in the text

void SegmentedAreaAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    const QTextCursor cursor = m_editor.textCursor();
    // The editor has one cursor, so only index 0 can name a selection.
    const bool has = selectionIndex == 0 && cursor.hasSelection();
    *startOffset = has ? cursor.selectionStart() : 0;
    *endOffset = has ? cursor.selectionEnd() : 0;
}

int SegmentedAreaAccessible::selectionCount() const
{
    return m_editor.textCursor().hasSelection() ? 1 : 0;
}

void SegmentedAreaAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void SegmentedAreaAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) {
        // Setting the caret where it already is drops the anchor, which leaves the caret in place
        // and no selection.
        setCursorPosition(cursorPosition());
    }
}

void SegmentedAreaAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0) {
        return;
    }
    QTextCursor cursor = m_editor.textCursor();
    cursor.setPosition(clamped(startOffset));
    cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
    m_editor.showCursor(cursor);
}

int SegmentedAreaAccessible::cursorPosition() const
{
    return m_editor.caretPosition();
}

void SegmentedAreaAccessible::setCursorPosition(int position)
{
    setSelection(0, position, position);
}

QString SegmentedAreaAccessible::text(int startOffset, int endOffset) const
{
    return m_editor.paragraphsText(startOffset, endOffset);
}

// Pieces are found as a plain editor finds them, with a cursor: lines where the area draws them,
// the others in the text.
std::pair<int, int>
SegmentedAreaAccessible::pieceAt(int offset, QAccessible::TextBoundaryType boundaryType) const
{
    const SegmentView& segments = m_editor.segments();
    // Drawn lines exist only in the area's document, so the boundary is found there and both ends
    // are mapped back to the text.
    if (boundaryType == QAccessible::LineBoundary) {
        const auto [from, to] =
            QAccessible::qAccessibleTextBoundaryHelper(viewCursor(offset), boundaryType);
        return {segments.toText(from), segments.toText(to)};
    }
    QTextCursor cursor = m_editor.textCursor();
    cursor.setPosition(clamped(offset));
    return QAccessible::qAccessibleTextBoundaryHelper(cursor, boundaryType);
}

QString SegmentedAreaAccessible::piece(std::pair<int, int> piece, int* startOffset,
                                       int* endOffset) const
{
    *startOffset = piece.first;
    *endOffset = piece.second;
    return text(piece.first, piece.second);
}

QString SegmentedAreaAccessible::textBeforeOffset(int offset,
                                                  QAccessible::TextBoundaryType boundaryType,
                                                  int* startOffset, int* endOffset) const
{
    // The piece before is the one holding the character just ahead of the current piece's start:
    // if the piece at offset 4 spans [3, 6), the lookup is at 2.
    return piece(pieceAt(pieceAt(offset, boundaryType).first - 1, boundaryType), startOffset,
                 endOffset);
}

QString SegmentedAreaAccessible::textAfterOffset(int offset,
                                                 QAccessible::TextBoundaryType boundaryType,
                                                 int* startOffset, int* endOffset) const
{
    // The piece after is the one that begins where the current piece ends.
    return piece(pieceAt(pieceAt(offset, boundaryType).second, boundaryType), startOffset,
                 endOffset);
}

QString SegmentedAreaAccessible::textAtOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const
{
    return piece(pieceAt(offset, boundaryType), startOffset, endOffset);
}

int SegmentedAreaAccessible::characterCount() const
{
    // The text's document counts its final paragraph separator, which is no character a reader
    // sees.
    return m_editor.text().characterCount() - 1;
}

// ---- places on the screen

QTextCursor SegmentedAreaAccessible::viewCursor(int offset) const
{
    QTextCursor cursor = m_editor.access().cursor();
    // The offset is clamped before it is mapped, so toView always receives a place inside the
    // text.
    cursor.setPosition(m_editor.segments().toView(clamped(offset)));
    return cursor;
}

QRect SegmentedAreaAccessible::characterRect(int offset) const
{
    const QRect caret = m_editor.access().cursorRect(viewCursor(offset));
    const QRect next = m_editor.access().cursorRect(viewCursor(offset + 1));
    // The character's width is the gap between the caret before it and the caret after it: carets
    // at x 10 and x 17 give 7. When the next caret sits on another drawn line, the width is 0. min
    // and abs keep right-to-left text from giving a negative width.
    const int width = next.top() == caret.top() ? std::abs(next.left() - caret.left()) : 0;
    const QRect character(std::min(caret.left(), next.left()), caret.top(), width, caret.height());
    return character.translated(m_area.viewport()->mapToGlobal(QPoint(0, 0)));
}

int SegmentedAreaAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint at = m_area.viewport()->mapFromGlobal(point);
    // Points outside the viewport hit no character.
    if (!m_area.viewport()->rect().contains(at)) {
        return -1;
    }
    return m_editor.segments().toText(m_editor.access().cursorAt(at).position());
}

void SegmentedAreaAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The end is scrolled to first and the start last, so when the range does not fit, its start
    // is what stays in view.
    m_editor.access().scrollTo(viewCursor(endIndex));
    m_editor.access().scrollTo(viewCursor(startIndex));
}

QString SegmentedAreaAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // The areas hold no styles a reader would tell of.
    *startOffset = clamped(offset);
    *endOffset = *startOffset;
    return QString();
}

// ---- editing

void SegmentedAreaAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void SegmentedAreaAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void SegmentedAreaAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    // Every edit goes through the editor in text offsets, so it reaches the text and its history
    // as typing would.
    m_editor.replace(startOffset, endOffset, text);
}
