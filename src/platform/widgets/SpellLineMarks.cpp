#include "platform/widgets/SpellLineMarks.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>

namespace platform {

SpellLineMarks::SpellLineMarks(QLineEdit* field, kits::SpellChecker& checker)
    : QWidget(field), m_field(field), m_marks(checker)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(field->rect());
    show();
    connect(field, &QLineEdit::textChanged, this, &SpellLineMarks::textChanged);
    connect(field, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        if (m_marks.cursorMoved(now)) {
            recheck();
        }
    });
    connect(&checker, &kits::SpellChecker::dictionaryLoaded, this, &SpellLineMarks::recheck);
    field->installEventFilter(this);
    recheck();
}

void SpellLineMarks::textChanged()
{
    m_marks.textChanged(m_field->text(), 0, m_field->cursorPosition(), m_field->hasFocus());
    recheck();
}

void SpellLineMarks::recheck()
{
    m_marked = m_field->isReadOnly() ? QList<kits::WordSpan>() : m_marks.marked(m_field->text(), 0);
    update();
}

bool SpellLineMarks::eventFilter(QObject*, QEvent* event)
{
    m_marks.eventArrived(*event, this);
    switch (event->type()) {
    case QEvent::Resize:
        setGeometry(m_field->rect());
        break;
    case QEvent::ReadOnlyChange:
        recheck();
        break;
    case QEvent::FocusOut:
        // A menu opening over the field leaves the cursor where it is.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            m_marks.stopTyping()) {
            recheck();
        }
        break;
    case QEvent::ContextMenu:
        if (!m_field->isReadOnly()) {
            const auto* request = static_cast<QContextMenuEvent*>(event);
            return m_marks.popUpMenu(
                m_field->text(), 0, m_field->cursorPositionAt(request->pos()), request->globalPos(),
                [this] { return m_field->createStandardContextMenu(); },
                [this](const kits::WordSpan& span, const QString& word,
                       const QString& replacement) { replace(span, word, replacement); });
        }
        break;
    default:
        break;
    }
    return false;
}

void SpellLineMarks::replace(const kits::WordSpan& span, const QString& word,
                             const QString& replacement)
{
    // The text may have changed while the menu was open.
    if (m_field->text().mid(span.start, span.length()) != word) {
        return;
    }
    m_field->setSelection(int(span.start), int(span.length()));
    m_field->insert(replacement);
}

void SpellLineMarks::paintEvent(QPaintEvent*)
{
    if (m_marked.isEmpty()) {
        return;
    }
    // The field shows its text from an origin it keeps to itself; the caret's rectangle,
    // centred on the caret, gives it away.
    const QString text = m_field->displayText();
    const QFontMetricsF metrics(m_field->font());
    const QRectF caret = m_field->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    const qreal origin =
        caret.center().x() - metrics.horizontalAdvance(text.left(m_field->cursorPosition()));
    const qreal y = caret.top() + metrics.ascent() + 1;
    const int frame = m_field->hasFrame()
                          ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_field)
                          : 0;

    QPainter painter(this);
    painter.setClipRect(rect().adjusted(frame, frame, -frame, -frame));
    for (const kits::WordSpan& word : m_marked) {
        SpellMarks::drawWave(painter, origin + metrics.horizontalAdvance(text.left(word.start)),
                             origin + metrics.horizontalAdvance(text.left(word.end)), y);
    }
}

} // namespace platform
