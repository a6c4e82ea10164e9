#include "platform/widgets/SpellHighlighter.h"

#include "platform/widgets/EditMenuCommands.h"
#include "platform/widgets/PasteGuard.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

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

// Where the caret at that document position stands in the viewport.
QRect caretAt(QAbstractScrollArea* area, QTextDocument* document, qsizetype position)
{
    QTextCursor cursor(document);
    cursor.setPosition(int(position));
    return onArea(area, [&](auto* edit) { return edit->cursorRect(cursor); });
}

int lineEnd(const QTextLine& line)
{
    return line.textStart() + line.textLength();
}

// The misspelt words of one paragraph, placed within it, as last checked.
class MarkedWords : public QTextBlockUserData {
public:
    explicit MarkedWords(QList<kits::WordSpan> marked) : words(std::move(marked)) {}
    const QList<kits::WordSpan> words;
};
} // namespace

SpellHighlighter::SpellHighlighter(QAbstractScrollArea* area, QTextDocument* document,
                                   kits::SpellChecker& checker)
    : QSyntaxHighlighter(area), m_area(area), m_marks(checker), m_overlay(new QWidget(area))
{
    // Qt's own wavy underline is a faint line of dashes at small sizes: the marks are
    // drawn the way the one-line fields draw them, on a layer over the viewport.
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_overlay->setFocusPolicy(Qt::NoFocus);
    m_overlay->setGeometry(area->viewport()->geometry());
    m_overlay->installEventFilter(this);
    const auto repaint = [this] { m_overlay->update(); };
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, m_overlay, repaint);
    connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, m_overlay, repaint);
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, m_overlay, repaint);
    // Connected before the highlighter's own handler, so a changed paragraph is highlighted
    // knowing whether the user is typing in it.
    connect(document, &QTextDocument::contentsChange, this, &SpellHighlighter::contentsChanged);
    setDocument(document);
    connect(&checker, &kits::SpellChecker::dictionaryLoaded, this,
            &QSyntaxHighlighter::rehighlight);
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);
    // Every editable text area is spell checked, so this is where each gets its guard.
    PasteGuard::install(area);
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
    QList<kits::WordSpan> words;
    if (editable()) {
        words = m_marks.marked(text, currentBlock().position());
    }
    setCurrentBlockUserData(words.isEmpty() ? nullptr : new MarkedWords(std::move(words)));
    m_overlay->update();
}

void SpellHighlighter::paintMarks()
{
    QPainter painter(m_overlay);
    const auto at = [this](const QPoint& point) {
        return onArea(m_area, [&](auto* edit) { return edit->cursorForPosition(point); });
    };
    const QTextCursor first = at({0, 0});
    const int last = at({m_overlay->width(), m_overlay->height()}).position();
    for (QTextBlock block = first.block(); block.isValid() && block.position() <= last;
         block = block.next()) {
        if (const auto* marked = static_cast<const MarkedWords*>(block.userData())) {
            paintMarks(painter, block, marked->words,
                       {first.position() - block.position(), last - block.position() + 1});
        }
    }
}

// One pass over the words and the lines of the paragraph, painting the visible words only:
// a paragraph may hold a whole book. A word broken over lines gets a wave on each of them.
void SpellHighlighter::paintMarks(QPainter& painter, const QTextBlock& block,
                                  const QList<kits::WordSpan>& words, const kits::WordSpan& visible)
{
    const QTextLayout* layout = block.layout();
    int line = 0;
    for (const kits::WordSpan& word : words) {
        if (word.end <= visible.start) {
            continue;
        }
        if (word.start >= visible.end) {
            return;
        }
        while (line < layout->lineCount() && lineEnd(layout->lineAt(line)) <= word.start) {
            ++line;
        }
        for (int i = line; i < layout->lineCount() && layout->lineAt(i).textStart() < word.end;
             ++i) {
            paintWave(painter, block, layout->lineAt(i), word);
        }
    }
}

void SpellHighlighter::paintWave(QPainter& painter, const QTextBlock& block, const QTextLine& line,
                                 const kits::WordSpan& word)
{
    const int from = std::max(int(word.start), line.textStart());
    const int to = std::min(int(word.end), lineEnd(line));
    const QRect caret = caretAt(m_area, document(), block.position() + from);
    SpellMarks::drawWave(painter, caret.left(),
                         caret.left() + line.cursorToX(to) - line.cursorToX(from),
                         caret.top() + line.ascent() + 1);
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
    if (watched == m_overlay) {
        if (event->type() == QEvent::Paint) {
            paintMarks();
            return true;
        }
        return false;
    }
    m_marks.eventArrived(*event, this);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
        // The viewport leaves room for scroll bars as they come and go.
        m_overlay->setGeometry(m_area->viewport()->geometry());
        m_overlay->raise();
        break;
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
            QMenu* menu =
                onArea(m_area, [](auto* edit) { return edit->createStandardContextMenu(); });
            useOwnHistory(*menu, *m_area);
            return menu;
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
