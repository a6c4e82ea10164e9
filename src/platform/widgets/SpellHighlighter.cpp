#include "platform/widgets/SpellHighlighter.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>

namespace platform {

namespace {
// The two multi-line controls offer the same calls without sharing a base class for them.
template <class Call> auto onArea(QAbstractScrollArea* area, Call&& call)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(area)) {
        return call(plain);
    }
    return call(static_cast<QTextEdit*>(area));
}

QTextCursor textCursor(QAbstractScrollArea* area)
{
    return onArea(area, [](auto* edit) { return edit->textCursor(); });
}
} // namespace

SpellHighlighter::SpellHighlighter(QAbstractScrollArea* area, QTextDocument* document,
                                   kits::SpellChecker& checker)
    : QSyntaxHighlighter(area), m_area(area), m_marks(checker)
{
    m_misspelt.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    m_misspelt.setUnderlineColor(Qt::red);
    // Connected before the highlighter's own handler, so a changed paragraph is highlighted
    // knowing whether the user is typing in it.
    connect(document, &QTextDocument::contentsChange, this, &SpellHighlighter::contentsChanged);
    setDocument(document);
    connect(&checker, &kits::SpellChecker::dictionaryLoaded, this,
            &QSyntaxHighlighter::rehighlight);
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);
}

SpellHighlighter::SpellHighlighter(QPlainTextEdit* area, kits::SpellChecker& checker)
    : SpellHighlighter(area, area->document(), checker)
{
    connect(area, &QPlainTextEdit::cursorPositionChanged, this, &SpellHighlighter::cursorMoved);
}

SpellHighlighter::SpellHighlighter(QTextEdit* area, kits::SpellChecker& checker)
    : SpellHighlighter(area, area->document(), checker)
{
    connect(area, &QTextEdit::cursorPositionChanged, this, &SpellHighlighter::cursorMoved);
}

bool SpellHighlighter::editable() const
{
    return !onArea(m_area, [](auto* edit) { return edit->isReadOnly(); });
}

void SpellHighlighter::highlightBlock(const QString& text)
{
    if (!editable()) {
        return;
    }
    for (const kits::WordSpan& word : m_marks.marked(text, currentBlock().position())) {
        setFormat(int(word.start), int(word.length()), m_misspelt);
    }
}

void SpellHighlighter::contentsChanged()
{
    const QTextCursor cursor = textCursor(m_area);
    const QTextBlock block = cursor.block();
    const std::optional<kits::WordSpan> before = m_marks.stopTyping();
    m_marks.textChanged(block.text(), block.position(), cursor.position(), m_area->hasFocus());
    // A change away from the word typed so far ends its typing.
    if (before && document()->findBlock(int(before->start)) != block) {
        recheck(before);
    }
}

void SpellHighlighter::cursorMoved()
{
    recheck(m_marks.cursorMoved(textCursor(m_area).position()));
}

void SpellHighlighter::recheck(const std::optional<kits::WordSpan>& word)
{
    if (word) {
        rehighlightBlock(document()->findBlock(int(word->start)));
    }
}

bool SpellHighlighter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ReadOnlyChange:
        rehighlight();
        break;
    case QEvent::FocusOut:
        // A menu opening over the control leaves the cursor where it is.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            recheck(m_marks.stopTyping());
        }
        break;
    case QEvent::ContextMenu:
        if (editable()) {
            // From the mouse it comes to the viewport, from the keyboard to the control.
            const auto* request = static_cast<QContextMenuEvent*>(event);
            return popUpMenu(
                m_area->viewport()->mapFrom(static_cast<QWidget*>(watched), request->pos()),
                request->globalPos());
        }
        break;
    default:
        break;
    }
    return false;
}

bool SpellHighlighter::popUpMenu(const QPoint& at, const QPoint& globalPos)
{
    const QTextCursor place =
        onArea(m_area, [&](auto* edit) { return edit->cursorForPosition(at); });
    const QTextBlock block = place.block();
    return m_marks.popUpMenu(
        block.text(), block.position(), place.position(), globalPos,
        [this] {
            return onArea(m_area, [](auto* edit) { return edit->createStandardContextMenu(); });
        },
        [this](const kits::WordSpan& span, const QString& word, const QString& replacement) {
            replace(span, word, replacement);
        });
}

void SpellHighlighter::replace(const kits::WordSpan& span, const QString& word,
                               const QString& replacement)
{
    QTextCursor cursor = textCursor(m_area);
    cursor.setPosition(int(span.start));
    cursor.setPosition(int(span.end), QTextCursor::KeepAnchor);
    // The text may have changed while the menu was open.
    if (cursor.selectedText() != word) {
        return;
    }
    cursor.insertText(replacement);
    onArea(m_area, [&](auto* edit) { edit->setTextCursor(cursor); });
}

} // namespace platform
