#include "assistant/segmented/SegmentedEditor.h"

#include "assistant/segmented/ParagraphSegments.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include <algorithm>

namespace {
QString withLineEnds(QString text)
{
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// The text is never drawn, but a document tells of its changes only once it has a layout: this
// one lays out nothing.
class NoLayout : public QAbstractTextDocumentLayout {
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};
} // namespace

SegmentedEditor::SegmentedEditor(QAbstractScrollArea& area, QTextDocument& view,
                                 bool breakLongWords, Access access)
    : QObject(&area), m_area(area), m_view(view), m_segments(view, m_text, breakLongWords),
      m_access(std::move(access)), m_events(area, m_access.cursor, m_segments, m_text),
      m_keys(*this, m_events, area)
{
    m_text.setDocumentLayout(new NoLayout(&m_text));
    setPlainText(m_view.toRawText());
    m_area.viewport()->installEventFilter(this);
}

// ---- the text as a whole

bool SegmentedEditor::canUndo() const
{
    return !m_access.readOnly() && m_text.isUndoAvailable();
}

bool SegmentedEditor::canRedo() const
{
    return !m_access.readOnly() && m_text.isRedoAvailable();
}

const QTextDocument& SegmentedEditor::text() const
{
    takeAreaFont();
    return m_text;
}

// What leaves the area with its styles (a copy, a Rich Text save) has the size the user chose.
void SegmentedEditor::takeAreaFont() const
{
    m_text.setDefaultFont(m_view.defaultFont());
}

void SegmentedEditor::setPlainText(const QString& text)
{
    rewrite([&](QTextCursor& cursor) {
        cursor.insertText(text);
        cursor.setPosition(0);
    });
}

void SegmentedEditor::rewrite(const std::function<void(QTextCursor&)>& write)
{
    struct Redraw {
        SegmentedEditor& editor;
        QTextCursor cursor;
        ~Redraw()
        {
            cursor.endEditBlock();
            editor.m_text.setUndoRedoEnabled(true);
            editor.m_segments.redrawAll();
            editor.showCursor(cursor);
        }
    };
    const auto act = m_events.act(true);
    // The text is drawn once, at the end, not piece by piece.
    m_segments.pause();
    m_text.setUndoRedoEnabled(false);
    m_text.clear();
    Redraw redraw{*this, QTextCursor(&m_text)};
    // In one edit: outside one, every insertion would lay its paragraph out anew to place the
    // cursor.
    redraw.cursor.beginEditBlock();
    write(redraw.cursor);
}

QTextCursor SegmentedEditor::range(int from, int to) const
{
    QTextCursor cursor(&m_text);
    const int end = m_text.characterCount() - 1;
    cursor.setPosition(std::clamp(from, 0, end));
    cursor.setPosition(std::clamp(to, 0, end), QTextCursor::KeepAnchor);
    return cursor;
}

QString SegmentedEditor::plainText(int from, int to) const
{
    return withLineEnds(QTextDocumentFragment(range(from, to)).toRawText());
}

QString SegmentedEditor::paragraphsText(int from, int to) const
{
    return range(from, to).selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

QMimeData* SegmentedEditor::selection(bool styled) const
{
    if (styled) {
        takeAreaFont();
    }
    const QTextDocumentFragment selected(textCursor());
    auto* mime = new QMimeData;
    mime->setText(withLineEnds(selected.toRawText()));
    if (styled) {
        mime->setHtml(selected.toHtml());
    }
    return mime;
}

void SegmentedEditor::insert(const QMimeData& source)
{
    if (m_access.readOnly() || !source.hasText()) {
        return;
    }
    const auto act = m_events.act();
    QTextCursor cursor = textCursor();
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(source.text()));
    showCursor(cursor);
}

void SegmentedEditor::replace(int from, int to, const QString& text)
{
    if (!m_access.readOnly()) {
        const auto act = m_events.act();
        range(from, to).insertText(text);
    }
}

void SegmentedEditor::undo()
{
    const auto act = m_events.act();
    showCursor(m_events.undone([this](QTextCursor& cursor) { m_text.undo(&cursor); }));
}

void SegmentedEditor::redo()
{
    const auto act = m_events.act();
    showCursor(m_events.undone([this](QTextCursor& cursor) { m_text.redo(&cursor); }));
}

// ---- places

QTextCursor SegmentedEditor::textCursor() const
{
    return textCursor(m_access.cursor());
}

QTextCursor SegmentedEditor::textCursor(const QTextCursor& area) const
{
    return m_segments.inText(area);
}

void SegmentedEditor::showCursor(const QTextCursor& cursor)
{
    const auto act = m_events.act();
    m_events.cursorSet(cursor);
    QTextCursor area(&m_view);
    area.setPosition(m_segments.toView(cursor.anchor()));
    area.setPosition(m_segments.toView(cursor.position()), QTextCursor::KeepAnchor);
    m_access.setCursor(area);
}

int SegmentedEditor::textPositionAt(const QPoint& point) const
{
    return m_segments.toText(m_access.cursorAt(point).position());
}

void SegmentedEditor::settleCaret()
{
    const QTextCursor area = m_access.cursor();
    const QTextCursor settledArea = segments::settled(area);
    if (settledArea.position() != area.position()) {
        const auto act = m_events.act();
        m_access.setCursor(settledArea);
    }
}

QTextCursor SegmentedEditor::wordAt(int position) const
{
    const QTextBlock paragraph = m_text.findBlock(position);
    const QString text = paragraph.text();
    const int at = position - paragraph.position();
    // A word is found in a stretch of the paragraph around the place, a longer one while the word
    // reaches the stretch's edge.
    for (int reach = 64;; reach *= 2) {
        const int from = std::max(0, at - reach);
        const int to = std::min(int(text.size()), at + reach);
        QTextDocument stretch(text.mid(from, to - from));
        QTextCursor word(&stretch);
        word.setPosition(at - from);
        word.select(QTextCursor::WordUnderCursor);
        if ((from == 0 || word.selectionStart() > 0) &&
            (to == text.size() || word.selectionEnd() < to - from)) {
            const int start = paragraph.position() + from;
            return range(start + word.anchor(), start + word.position());
        }
    }
}

// ---- keys

bool SegmentedEditor::keyPress(const QKeyEvent& event)
{
    const auto act = m_events.act();
    // A read-only area leaves its keys to the area: they scroll it.
    return !m_access.readOnly() && m_keys.press(event);
}

bool SegmentedEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_area.viewport() || event->type() != QEvent::Drop) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const auto act = m_events.act();
    if (!moveDropped(*drop)) {
        return false;
    }
    drop->acceptProposedAction();
    // The area still shows where the text would go.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(m_area.viewport(), &leave);
    return true;
}

// Text dragged within the area: Qt would take the selection out of the area's document
// before it inserts, which the text could not follow. As a plain editor does, the selection
// goes and the text comes in one step.
bool SegmentedEditor::moveDropped(const QDropEvent& drop)
{
    const QMimeData* source = drop.mimeData();
    if (drop.source() != m_area.viewport() || m_access.readOnly() || !source ||
        !source->hasText()) {
        return false;
    }
    QTextCursor selection = textCursor();
    QTextCursor insertion(&m_text);
    insertion.setPosition(
        m_segments.toText(m_access.cursorAt(drop.position().toPoint()).position()));
    insertion.beginEditBlock();
    if (drop.dropAction() == Qt::MoveAction) {
        selection.removeSelectedText();
    }
    insertion.insertFragment(QTextDocumentFragment::fromPlainText(source->text()));
    insertion.endEditBlock();
    showCursor(insertion);
    return true;
}

// ---- input methods

QInputMethodEvent SegmentedEditor::takeInput(const QInputMethodEvent& event)
{
    const auto act = m_events.act();
    QTextCursor cursor = textCursor();
    const bool commits = !event.commitString().isEmpty() || event.replacementLength() > 0;
    // A new preedit replaces the selection too, which the area must not remove by itself: the
    // text would take that as an edit of its own.
    const bool takes =
        commits || event.preeditString() != m_access.cursor().block().layout()->preeditAreaText();
    if (takes && !m_access.readOnly()) {
        // Begun on the cursor, so Undo puts the caret back where it was, as in a plain editor.
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        if (commits) {
            QTextCursor replaced = cursor;
            replaced.setPosition(cursor.position() + event.replacementStart());
            replaced.setPosition(replaced.position() + event.replacementLength(),
                                 QTextCursor::KeepAnchor);
            replaced.insertText(event.commitString());
        }
        cursor.endEditBlock();
    }
    bool selects = false;
    QList<QInputMethodEvent::Attribute> left;
    for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
        if (attribute.type != QInputMethodEvent::Selection) {
            left.push_back(attribute);
            continue;
        }
        const int start = cursor.block().position() + attribute.start;
        cursor.setPosition(start);
        cursor.setPosition(start + attribute.length, QTextCursor::KeepAnchor);
        selects = true;
    }
    if (takes || selects) {
        showCursor(cursor);
    }
    return QInputMethodEvent(event.preeditString(), left);
}

QVariant SegmentedEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QTextCursor cursor = textCursor();
    const int position = cursor.position();
    const QTextBlock paragraph = cursor.block();
    const int start = paragraph.position();
    // Whole paragraphs, up to the one that reaches this length, as a plain editor gives.
    constexpr int kReach = 1024;
    switch (query) {
    case Qt::ImSurroundingText:
        return paragraph.text();
    case Qt::ImCursorPosition:
        return position - start;
    case Qt::ImAnchorPosition:
        return cursor.anchor() - start;
    case Qt::ImAbsolutePosition:
        return position;
    case Qt::ImCurrentSelection:
        return cursor.selectedText();
    case Qt::ImTextBeforeCursor: {
        QTextBlock first = paragraph;
        for (int length = position - start; length < kReach && first.previous().isValid();
             length += first.length()) {
            first = first.previous();
        }
        return paragraphsText(first.position(), position);
    }
    case Qt::ImTextAfterCursor: {
        QTextBlock last = paragraph;
        for (int length = start + paragraph.length() - 1 - position;
             length < kReach && last.next().isValid(); length += last.length()) {
            last = last.next();
        }
        return paragraphsText(position, last.position() + last.length() - 1);
    }
    default:
        return {};
    }
}
