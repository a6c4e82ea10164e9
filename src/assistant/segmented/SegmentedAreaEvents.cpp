#include "assistant/segmented/SegmentedAreaEvents.h"

#include "assistant/segmented/AccessibleUpdateFilter.h"
#include "assistant/segmented/ParagraphSegments.h"
#include "assistant/segmented/SegmentView.h"

#include <QAccessible>
#include <QScopedValueRollback>
#include <QTextDocument>

#include <algorithm>

SegmentedAreaEvents::Act::Act(SegmentedAreaEvents& events, bool rewrite)
    : m_events(events), m_rewrite(rewrite && !events.m_rewriting)
{
    if (m_events.m_acts++ == 0) {
        m_events.sync();
    }
    m_events.m_rewriting |= m_rewrite;
}

SegmentedAreaEvents::Act::~Act()
{
    if (m_rewrite) {
        // A plain editor given a new text tells of its caret, moved or not.
        m_events.m_rewriting = false;
        m_events.adopt(m_events.inText(m_events.m_cursor()));
        m_events.checkSelection(false);
        m_events.sendCaret();
    }
    if (--m_events.m_acts == 0) {
        m_events.sync();
    }
}

SegmentedAreaEvents::SegmentedAreaEvents(QObject& area, std::function<QTextCursor()> cursor,
                                         const SegmentView& segments, QTextDocument& text)
    : m_area(area), m_cursor(std::move(cursor)), m_segments(segments), m_text(text), m_caret(&text)
{
    connect(&m_text, &QTextDocument::contentsChange, this, &SegmentedAreaEvents::textChanged);
    // The text's changes move the cursor as a plain editor's document moves its control's.
    connect(&m_text, &QTextDocument::cursorPositionChanged, this, [this](const QTextCursor& moved) {
        if (!m_caretStays && moved.isCopyOf(m_caret)) {
            sendCaret();
        }
    });
    connect(&m_text, &QTextDocument::contentsChanged, this, [this] {
        if (!m_rewriting) {
            checkSelection(false);
        }
    });
    AccessibleUpdateFilter::add(m_area, [this](QAccessibleEvent& event) { return take(event); });
}

SegmentedAreaEvents::~SegmentedAreaEvents()
{
    AccessibleUpdateFilter::remove(m_area);
}

// ---- the area's own events

bool SegmentedAreaEvents::take(QAccessibleEvent& event)
{
    switch (event.type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
        // Changes of the drawing: the text's are told from the text.
        return true;
    case QAccessible::TextCaretMoved:
        if (m_acts == 0) {
            followCaret();
        }
        return true;
    case QAccessible::TextSelectionChanged:
        if (m_acts == 0) {
            followSelection(static_cast<const QAccessibleTextSelectionEvent&>(event));
        }
        return true;
    default:
        return false;
    }
}

void SegmentedAreaEvents::followCaret()
{
    const QTextCursor now = lookAtArea();
    const bool moved = now.position() != m_caret.position();
    m_drawingMoved = !moved;
    adopt(now);
    if (moved) {
        sendCaret();
    }
}

// Qt tells of a selection a key kept where it was, and of one the drawing moved: the first as a
// plain editor does, the second not.
void SegmentedAreaEvents::followSelection(const QAccessibleTextSelectionEvent& event)
{
    const bool kept = !m_drawingMoved && event.selectionStart() == m_viewAnchor &&
                      event.selectionEnd() == m_viewPosition;
    const QTextCursor now = lookAtArea();
    const bool changed = now.anchor() != m_caret.anchor() || now.position() != m_caret.position();
    m_drawingMoved = false;
    adopt(now);
    m_selectionAnchor = now.anchor();
    m_selectionPosition = now.position();
    if (changed || kept) {
        sendSelection();
    }
}

// ---- what a plain editor's control tells

void SegmentedAreaEvents::textChanged(int from, int removed, int added) const
{
    if (m_rewriting || !QAccessible::isActive()) {
        return;
    }
    QTextCursor inserted(&m_text);
    inserted.setPosition(from);
    inserted.setPosition(std::min(m_text.characterCount() - 1, from + added),
                         QTextCursor::KeepAnchor);
    const QString text = inserted.selectedText();
    // Removed characters are told by their number, as blanks.
    const QString gone(removed, u' ');
    if (removed == 0) {
        QAccessibleTextInsertEvent event(&m_area, from, text);
        AccessibleUpdateFilter::send(event);
    } else if (added == 0) {
        QAccessibleTextRemoveEvent event(&m_area, from, gone);
        AccessibleUpdateFilter::send(event);
    } else {
        QAccessibleTextUpdateEvent event(&m_area, from, gone, text);
        AccessibleUpdateFilter::send(event);
    }
}

// A selection that appeared, went or moved is told, and with `forced` any.
void SegmentedAreaEvents::checkSelection(bool forced)
{
    if (forced) {
        sendSelection();
    }
    if (m_caret.anchor() == m_selectionAnchor && m_caret.position() == m_selectionPosition) {
        return;
    }
    const bool appearedOrWent =
        m_caret.hasSelection() != (m_selectionAnchor != m_selectionPosition);
    m_selectionAnchor = m_caret.anchor();
    m_selectionPosition = m_caret.position();
    if (!forced && (appearedOrWent || m_caret.hasSelection())) {
        sendSelection();
    }
}

void SegmentedAreaEvents::cursorSet(const QTextCursor& cursor)
{
    const bool moved = cursor.position() != m_caret.position();
    adopt(cursor);
    checkSelection(false);
    if (moved) {
        sendCaret();
    }
}

void SegmentedAreaEvents::cursorMoved(const QTextCursor& cursor, bool selecting)
{
    const bool moved = cursor.position() != m_caret.position();
    adopt(cursor);
    if (moved) {
        sendCaret();
    }
    checkSelection(selecting);
}

void SegmentedAreaEvents::caretStays(const std::function<void()>& edit)
{
    const QScopedValueRollback staying(m_caretStays, true);
    edit();
}

QTextCursor SegmentedAreaEvents::undone(const std::function<void(QTextCursor&)>& step)
{
    const int before = m_caret.position();
    step(m_caret);
    if (m_caret.position() != before) {
        sendCaret();
    }
    return m_caret;
}

// ---- the cursor

int SegmentedAreaEvents::caret() const
{
    return m_acts > 0 ? m_caret.position() : inText(m_cursor()).position();
}

void SegmentedAreaEvents::adopt(const QTextCursor& cursor)
{
    m_caret.setPosition(cursor.anchor());
    m_caret.setPosition(cursor.position(), QTextCursor::KeepAnchor);
}

// Takes the area's cursor as it is, telling nothing: between acts, a plain editor's control
// has told of its selection as it is.
void SegmentedAreaEvents::sync()
{
    adopt(lookAtArea());
    m_selectionAnchor = m_caret.anchor();
    m_selectionPosition = m_caret.position();
    m_drawingMoved = false;
}

// A cursor of the area as one in the text, where the area lets it rest.
QTextCursor SegmentedAreaEvents::inText(const QTextCursor& view) const
{
    return m_segments.inText(segments::settled(view));
}

// The area's cursor as one in the text; notes where it stands in the drawing.
QTextCursor SegmentedAreaEvents::lookAtArea()
{
    const QTextCursor view = m_cursor();
    m_viewAnchor = view.anchor();
    m_viewPosition = view.position();
    return inText(view);
}

// Not while the text is written anew: its end is told.
void SegmentedAreaEvents::sendCaret() const
{
    if (m_rewriting) {
        return;
    }
    QAccessibleTextCursorEvent event(&m_area, m_caret.position());
    AccessibleUpdateFilter::send(event);
}

void SegmentedAreaEvents::sendSelection() const
{
    if (m_rewriting) {
        return;
    }
    QAccessibleTextSelectionEvent event(&m_area, m_caret.anchor(), m_caret.position());
    AccessibleUpdateFilter::send(event);
}
