#include "platform/widgets/SpellMarks.h"

#include "kits/SpellChecker.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

namespace platform {

namespace {
constexpr int kSuggestionCount = 5;

kits::WordSpan shifted(const kits::WordSpan& span, qsizetype offset)
{
    return {span.start + offset, span.end + offset};
}

bool typesText(const QEvent& event)
{
    if (event.type() == QEvent::InputMethod) {
        return true;
    }
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete) {
        return true;
    }
    // Control or Alt with a letter is a shortcut; both together are AltGr on some systems.
    const Qt::KeyboardModifiers chord =
        key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool shortcut = chord && chord != (Qt::ControlModifier | Qt::AltModifier);
    return !shortcut && !key.text().isEmpty() && key.text().front().isPrint();
}
} // namespace

SpellMarks::SpellMarks(kits::SpellChecker& checker) : m_checker(checker) {}

QList<kits::WordSpan> SpellMarks::marked(QStringView text, qsizetype offset) const
{
    QList<kits::WordSpan> words = m_checker.misspeltWords(text);
    if (m_typing) {
        words.removeIf(
            [&](const kits::WordSpan& word) { return shifted(word, offset) == *m_typing; });
    }
    return words;
}

void SpellMarks::eventArrived(const QEvent& event, QObject* context)
{
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::InputMethod) {
        return;
    }
    m_inputArriving = typesText(event);
    // The control handles the event before the loop runs again.
    QTimer::singleShot(0, context, [this] { m_inputArriving = false; });
}

void SpellMarks::textChanged(QStringView text, qsizetype offset, qsizetype cursor, bool focused)
{
    // Undo, Redo, a paste or a replacement brings whole words: they are checked at once.
    if (!focused || !m_inputArriving) {
        m_typing.reset();
        return;
    }
    // Between words the cursor still counts as typing: the next letter starts a word there.
    const std::optional<kits::WordSpan> word = kits::checkableWordAt(text, cursor - offset);
    m_typing = word ? shifted(*word, offset) : kits::WordSpan{cursor, cursor};
}

std::optional<kits::WordSpan> SpellMarks::cursorMoved(qsizetype cursor)
{
    if (!m_typing) {
        return std::nullopt;
    }
    // Before its first letter the cursor has left the word; at its end it has not.
    const kits::WordSpan& word = *m_typing;
    if (cursor <= word.end && (cursor > word.start || cursor == word.end)) {
        return std::nullopt;
    }
    return stopTyping();
}

std::optional<kits::WordSpan> SpellMarks::stopTyping()
{
    return std::exchange(m_typing, std::nullopt);
}

bool SpellMarks::popUpMenu(QStringView text, qsizetype offset, qsizetype position,
                           const QPoint& globalPos, const std::function<QMenu*()>& standardMenu,
                           const Replace& replace) const
{
    const std::optional<kits::WordSpan> span = kits::checkableWordAt(text, position - offset);
    if (!span || shifted(*span, offset) == m_typing) {
        return false;
    }
    const QString word = text.sliced(span->start, span->length()).toString();
    if (!m_checker.isMisspelt(word)) {
        return false;
    }
    const QStringList replacements = m_checker.suggestions(word, kSuggestionCount);
    if (replacements.isEmpty()) {
        return false;
    }
    QMenu* menu = standardMenu();
    QAction* usualFirst = menu->actions().value(0);
    for (const QString& replacement : replacements) {
        auto* choice = new QAction(replacement, menu);
        QObject::connect(choice, &QAction::triggered, menu,
                         [replace, place = shifted(*span, offset), word, replacement] {
                             replace(place, word, replacement);
                         });
        menu->insertAction(usualFirst, choice);
    }
    menu->insertSeparator(usualFirst);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
    return true;
}

void SpellMarks::drawWave(QPainter& painter, qreal left, qreal right, qreal y)
{
    // On pixel centres, so the wave is as crisp on every control and at every place.
    left = std::floor(left) + 0.5;
    y = std::floor(y) + 0.5;
    // A word may reach far beyond the control: the wave is drawn where it can show, starting
    // whole waves in, so it looks the same wherever it is cut.
    if (painter.hasClipping()) {
        const QRectF shown = painter.clipBoundingRect();
        left += std::max(0.0, std::floor((shown.left() - left) / 4) * 4);
        right = std::min(right, shown.right() + 4);
    }
    QPainterPath wave({left, y});
    bool up = false;
    for (qreal x = left + 2; x < right + 2; x += 2) {
        wave.lineTo(qMin(x, right), up ? y : y + 2);
        up = !up;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wave);
    painter.restore();
}

} // namespace platform
