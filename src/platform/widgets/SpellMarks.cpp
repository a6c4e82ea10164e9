#include "platform/widgets/SpellMarks.h"

#include "kits/SpellChecker.h"

#include <QMenu>

namespace platform {

namespace {
constexpr int kSuggestionCount = 5;

kits::WordSpan shifted(const kits::WordSpan& span, qsizetype offset)
{
    return {span.start + offset, span.end + offset};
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

void SpellMarks::textChanged(QStringView text, qsizetype offset, qsizetype cursor, bool focused)
{
    if (!focused) {
        m_typing.reset();
        return;
    }
    // Between words the cursor still counts as typing: the next letter starts a word there.
    const std::optional<kits::WordSpan> word = kits::CheckableWordAt(text, cursor - offset);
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
    const std::optional<kits::WordSpan> span = kits::CheckableWordAt(text, position - offset);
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

} // namespace platform
