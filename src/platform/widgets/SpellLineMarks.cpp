#include "platform/widgets/SpellLineMarks.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace platform {

namespace {
constexpr qsizetype kLongestWord = 100;

// Where the characters of a one-line field stand, measured from its caret. The field shows its
// text from an origin it keeps to itself, but it always keeps the caret in view: measuring from
// there costs time in the length of what is in view, not of the whole text.
class CaretRuler {
public:
    explicit CaretRuler(QLineEdit& field)
        : m_field(field), m_text(field.displayText()), m_metrics(field.font()),
          m_caret(field.inputMethodQuery(Qt::ImCursorRectangle).toRectF()),
          m_cursor(field.cursorPosition())
    {
    }

    qreal x(qsizetype position) const
    {
        const qreal advance = m_metrics.horizontalAdvance(
            m_text.mid(std::min(position, m_cursor), std::abs(position - m_cursor)));
        return m_caret.center().x() + (position < m_cursor ? -advance : advance);
    }

    qreal baseline() const { return m_caret.top() + m_metrics.ascent(); }

    // The first and last positions within `area`. Nothing further from the caret than the
    // field is wide can show, as no character drawn is narrower than a pixel.
    kits::WordSpan positionsIn(const QRect& area) const
    {
        const auto inReach = [&](qsizetype position) {
            return std::clamp(position, m_cursor - area.width(), m_cursor + area.width());
        };
        return {inReach(m_field.cursorPositionAt({area.left(), area.center().y()})),
                inReach(m_field.cursorPositionAt({area.right(), area.center().y()}))};
    }

private:
    QLineEdit& m_field;
    const QString m_text;
    const QFontMetricsF m_metrics;
    const QRectF m_caret;
    const qsizetype m_cursor;
};
} // namespace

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
    const int frame = m_field->hasFrame()
                          ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_field)
                          : 0;
    const QRect shown = rect().adjusted(frame, frame, -frame, -frame);
    const CaretRuler ruler(*m_field);
    const kits::WordSpan view = ruler.positionsIn(shown);

    QPainter painter(this);
    painter.setClipRect(shown);
    auto word = std::lower_bound(
        m_marked.cbegin(), m_marked.cend(), view.start,
        [](const kits::WordSpan& marked, qsizetype position) { return marked.end < position; });
    for (; word != m_marked.cend() && word->start <= view.end; ++word) {
        // Where a word starts sets the course of its wave, so it is measured from there; but
        // a run of letters far longer than any word, pasted in, is measured only in view.
        const qsizetype from = word->start < view.start - kLongestWord ? view.start : word->start;
        SpellMarks::drawWave(painter, ruler.x(from), ruler.x(std::min(word->end, view.end + 1)),
                             ruler.baseline() + 1);
    }
}

} // namespace platform
