#include "assistant/SegmentedEditor.h"

#include "assistant/ParagraphSegments.h"
#include "assistant/WrapMarks.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>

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

// QPlainTextEdit and QTextEdit share these calls, but no base class that has them.
template <class Area> SegmentedEditor::Access accessTo(Area& area)
{
    return {[&area] { return area.textCursor(); },
            [&area](const QPoint& at) { return area.cursorForPosition(at); },
            [&area](const QTextCursor& cursor) {
                area.setTextCursor(cursor);
                area.ensureCursorVisible();
            },
            [&area] { return area.isReadOnly(); }};
}

QTextBlockFormat ownBlockFormat(QTextBlockFormat format)
{
    format.clearProperty(QTextFormat::LayoutDirection);
    return format;
}
} // namespace

SegmentedEditor::SegmentedEditor(QPlainTextEdit& area)
    : SegmentedEditor(area, *area.document(), false, accessTo(area))
{
}

SegmentedEditor::SegmentedEditor(QTextEdit& area, bool breakLongWords)
    : SegmentedEditor(area, *area.document(), breakLongWords, accessTo(area))
{
}

SegmentedEditor::SegmentedEditor(QAbstractScrollArea& area, QTextDocument& view,
                                 bool breakLongWords, Access access)
    : m_area(area), m_view(view), m_breakLongWords(breakLongWords), m_access(std::move(access))
{
    // The area's own history would hold its segments: the text keeps the one that counts.
    m_view.setUndoRedoEnabled(false);
    m_text.setDocumentLayout(new NoLayout(&m_text));
    connect(&m_text, &QTextDocument::contentsChange, this, &SegmentedEditor::textChanged);
    connect(&m_view, &QTextDocument::contentsChange, this, &SegmentedEditor::areaChanged);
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
            editor.m_following = false;
            editor.renderAll();
            editor.showCursor(cursor);
        }
    };
    // The text is drawn once, at the end, not piece by piece.
    m_following = true;
    m_text.setUndoRedoEnabled(false);
    m_text.clear();
    Redraw redraw{*this, QTextCursor(&m_text)};
    // In one edit: outside one, every insertion would lay its paragraph out anew to place the
    // cursor.
    redraw.cursor.beginEditBlock();
    write(redraw.cursor);
}

QString SegmentedEditor::plainText(int from, int to) const
{
    QTextCursor cursor(&m_text);
    const int end = m_text.characterCount() - 1;
    cursor.setPosition(std::clamp(from, 0, end));
    cursor.setPosition(std::clamp(to, 0, end), QTextCursor::KeepAnchor);
    return withLineEnds(QTextDocumentFragment(cursor).toRawText());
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
    QTextCursor cursor = textCursor();
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(source.text()));
    showCursor(cursor);
}

void SegmentedEditor::undo()
{
    QTextCursor cursor = textCursor();
    m_text.undo(&cursor);
    showCursor(cursor);
}

void SegmentedEditor::redo()
{
    QTextCursor cursor = textCursor();
    m_text.redo(&cursor);
    showCursor(cursor);
}

// ---- positions

int SegmentedEditor::textLength(const QTextBlock& block, int to) const
{
    const int from = block.position();
    return to - from - (m_breakLongWords ? wrapmarks::count(block, from, to) : 0);
}

int SegmentedEditor::toText(int viewPosition) const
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

int SegmentedEditor::toView(int textPosition) const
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

QTextCursor SegmentedEditor::textCursor() const
{
    const QTextCursor area = m_access.cursor();
    QTextCursor cursor(&m_text);
    cursor.setPosition(toText(area.anchor()));
    cursor.setPosition(toText(area.position()), QTextCursor::KeepAnchor);
    return cursor;
}

void SegmentedEditor::showCursor(const QTextCursor& cursor)
{
    QTextCursor area(&m_view);
    area.setPosition(toView(cursor.anchor()));
    area.setPosition(toView(cursor.position()), QTextCursor::KeepAnchor);
    m_access.setCursor(area);
}

// ---- keys

bool SegmentedEditor::keyPress(const QKeyEvent& event)
{
    // A read-only area leaves its keys to the area: they scroll it.
    return !m_access.readOnly() && (move(event) || edit(event));
}

std::vector<int> SegmentedEditor::segmentStarts(int textPosition) const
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

int SegmentedEditor::moved(int position, bool forward, QTextLayout::CursorMode mode) const
{
    const QTextBlock paragraph = m_text.findBlock(position);
    const int start = paragraph.position();
    const int length = paragraph.length() - 1;
    const int at = position - start;
    if (forward ? at == length : at == 0) {
        // On to the next paragraph, as over the line end it is.
        const int next = position + (forward ? 1 : -1);
        return next >= 0 && next < m_text.characterCount() ? next : position;
    }
    // A few segments around the place are enough, unless the move runs to their edge: the
    // text is laid out in pieces that start and end at character boundaries.
    std::vector<int> starts = segmentStarts(position);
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

bool SegmentedEditor::move(const QKeyEvent& event)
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
    QTextCursor cursor = textCursor();
    // Right and left follow the paragraph's direction.
    const bool rightToLeft = cursor.block().textDirection() == Qt::RightToLeft;
    const bool forward = step->right != rightToLeft;
    cursor.setPosition(moved(cursor.position(), forward, step->mode), step->select);
    showCursor(cursor);
    return true;
}

bool SegmentedEditor::edit(const QKeyEvent& event)
{
    QTextCursor cursor = textCursor();
    const bool plainBackspace =
        event.key() == Qt::Key_Backspace && !(event.modifiers() & ~Qt::ShiftModifier);
    if (event.matches(QKeySequence::Undo)) {
        undo();
        return true;
    }
    if (event.matches(QKeySequence::Redo)) {
        redo();
        return true;
    }
    if (plainBackspace || event.matches(QKeySequence::Backspace)) {
        cursor.deletePreviousChar();
    } else if (event.matches(QKeySequence::InsertParagraphSeparator)) {
        cursor.insertBlock();
    } else if (event.matches(QKeySequence::InsertLineSeparator)) {
        cursor.insertText(QString(QChar::LineSeparator));
    } else if (event.matches(QKeySequence::Cut)) {
        if (!cursor.hasSelection()) {
            return true;
        }
        QMetaObject::invokeMethod(&m_area, "copy");
        cursor.removeSelectedText();
    } else if (event.matches(QKeySequence::Delete)) {
        if (cursor.hasSelection()) {
            cursor.removeSelectedText();
        } else {
            removeForward(cursor, moved(cursor.position(), true, QTextLayout::SkipCharacters));
        }
    } else if (event.matches(QKeySequence::DeleteEndOfWord) ||
               event.matches(QKeySequence::DeleteStartOfWord)) {
        if (!cursor.hasSelection()) {
            const bool forward = event.matches(QKeySequence::DeleteEndOfWord);
            cursor.setPosition(moved(cursor.position(), forward, QTextLayout::SkipWords),
                               QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
    } else if (typesText(event)) {
        cursor.insertText(event.text());
    } else {
        return false;
    }
    showCursor(cursor);
    return true;
}

bool SegmentedEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_area.viewport() || event->type() != QEvent::Drop) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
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
    insertion.setPosition(toText(m_access.cursorAt(drop.position().toPoint()).position()));
    insertion.beginEditBlock();
    if (drop.dropAction() == Qt::MoveAction) {
        selection.removeSelectedText();
    }
    insertion.insertFragment(QTextDocumentFragment::fromPlainText(source->text()));
    insertion.endEditBlock();
    showCursor(insertion);
    return true;
}

// Removes [position, end) as one removal would: a code point at a time from the front, so
// that the steps merge into one, and with the next Delete, as the one removal would.
void SegmentedEditor::removeForward(QTextCursor& cursor, int end)
{
    const int at = cursor.position();
    for (int left = end - at; left > 0;) {
        const int size = left > 1 && m_text.characterAt(at).isHighSurrogate() ? 2 : 1;
        cursor.setPosition(at + size);
        cursor.deletePreviousChar();
        left -= size;
    }
}

// ---- keeping the area's document in step with the text

void SegmentedEditor::textChanged(int from, int removed, int added)
{
    if (!m_following) {
        redraw(toView(from), toView(from + removed), from,
               std::min(from + added, m_text.characterCount() - 1));
    }
}

void SegmentedEditor::renderAll()
{
    redraw(0, m_view.characterCount() - 1, 0, m_text.characterCount() - 1);
}

// Puts [from, to) of the text in the place of [viewFrom, viewTo) of the area's document.
void SegmentedEditor::redraw(int viewFrom, int viewTo, int from, int to)
{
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
}

// Inserts [from, to) of the text at the cursor in the area's document.
void SegmentedEditor::render(QTextCursor& view, int from, int to)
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

// A change the area made by itself (an input method, a drop, a spelling replacement): the
// text follows it, and the area is tidied once the change has run its course.
void SegmentedEditor::areaChanged(int from, int, int added)
{
    if (m_rendering) {
        return;
    }
    const int viewEnd = m_view.characterCount() - 1;
    const int to = std::min(from + added, viewEnd);
    const int textFrom = toText(from);
    const int textAdded = toText(to) - textFrom;
    const int textRemoved = (m_text.characterCount() - 1) - (toText(viewEnd) - textAdded);
    // A highlighter redrawing the area reports its paragraphs as changed.
    if (textRemoved == textAdded &&
        plainText(textFrom, textFrom + textAdded) == areaText(from, to)) {
        return;
    }
    {
        const QScopedValueRollback following(m_following, true);
        QTextCursor cursor(&m_text);
        cursor.setPosition(textFrom);
        cursor.setPosition(textFrom + textRemoved, QTextCursor::KeepAnchor);
        copyFromArea(cursor, from, to);
    }
    if (m_untidy.isNull()) {
        m_untidy = QTextCursor(&m_view);
        m_untidy.setPosition(from);
        // Not while the area is still telling of its change.
        QMetaObject::invokeMethod(this, &SegmentedEditor::tidyArea, Qt::QueuedConnection);
    }
    const int start = std::min(from, m_untidy.selectionStart());
    const int end = std::max(to, m_untidy.selectionEnd());
    m_untidy.setPosition(start);
    m_untidy.setPosition(end, QTextCursor::KeepAnchor);
}

// Calls `run` for each text run of the area's document in [from, to), with its characters
// without the area's breaks, and `paragraph` for each paragraph end.
void SegmentedEditor::forEachInArea(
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

QString SegmentedEditor::areaText(int from, int to) const
{
    QString text;
    forEachInArea(
        from, to, [&](const QTextBlock&) { text += u'\n'; },
        [&](const QString& characters, const QTextCharFormat&) { text += characters; });
    return withLineEnds(text);
}

void SegmentedEditor::copyFromArea(QTextCursor& cursor, int from, int to) const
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

void SegmentedEditor::tidyArea()
{
    if (m_untidy.isNull()) {
        return;
    }
    const int from = m_untidy.selectionStart();
    const int to = m_untidy.selectionEnd();
    m_untidy = QTextCursor();
    const QScopedValueRollback rendering(m_rendering, true);
    QTextCursor cursor(&m_view);
    cursor.beginEditBlock();
    segments::tidy(cursor, from, to);
    cursor.endEditBlock();
}
