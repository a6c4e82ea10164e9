#pragma once

#include "kits/SpellWords.h"

#include <QString>
#include <functional>
#include <optional>

class QEvent;
class QMenu;
class QObject;
class QPainter;
class QPoint;

namespace kits {
class SpellChecker;
}

namespace platform {

// What one text control marks as misspelt: every misspelt word but the one being typed, which
// waits until the cursor leaves it. Positions are the control's own (document positions in a
// text area); `offset` says where the given piece of text starts.
class SpellMarks {
public:
    explicit SpellMarks(kits::SpellChecker& checker);

    kits::SpellChecker& checker() const { return m_checker; }

    // The marked words of `text`, placed within it.
    QList<kits::WordSpan> marked(QStringView text, qsizetype offset) const;

    // Sees every event of the control. After a key press or an input method's text, a change
    // made while `context` handles it is the user typing, unless it is a shortcut (Undo, Paste).
    void eventArrived(const QEvent& event, QObject* context);
    // The text changed, with the cursor in `text`: a change typed while the control has the
    // focus starts the word being typed there; any other change ends it.
    void textChanged(QStringView text, qsizetype offset, qsizetype cursor, bool focused);
    // The word the user had been typing, once the cursor has left it, for a fresh check.
    std::optional<kits::WordSpan> cursorMoved(qsizetype cursor);
    std::optional<kits::WordSpan> stopTyping();

    using Replace = std::function<void(const kits::WordSpan& span, const QString& word,
                                       const QString& replacement)>;
    // Pops up `standardMenu` with up to five suggestions on top when `position` is on a marked
    // word; choosing one calls `replace`. False, with no menu made, when there is nothing to
    // suggest: the control then shows its usual menu itself.
    bool popUpMenu(QStringView text, qsizetype offset, qsizetype position, const QPoint& globalPos,
                   const std::function<QMenu*()>& standardMenu, const Replace& replace) const;

    // The mark under a misspelt word, the same in every control: a red wave two pixels high
    // from `left` to `right`, just below the baseline `y`.
    static void drawWave(QPainter& painter, qreal left, qreal right, qreal y);

private:
    kits::SpellChecker& m_checker;
    std::optional<kits::WordSpan> m_typing;
    bool m_inputArriving = false;
};

} // namespace platform
