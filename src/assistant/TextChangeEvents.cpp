/*
 * Turns a change of the text into the accessibility event a plain editor sends for it, and can cut
 * the area's own text control off from changes of the document it draws, so only places in the
 * text are told.
 */
#include "assistant/TextChangeEvents.h"

#include <QAccessible>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>

namespace textchangeevents {

bool silenceArea(QWidget& area, const QTextDocument& view)
{
    bool silenced = false;
    for (QObject* child : area.children()) {
        if (child->inherits("QWidgetTextControl")) {
            // Its only receiver of the signal, whose name Qt keeps to itself.
            silenced |=
                QObject::disconnect(&view, SIGNAL(contentsChange(int, int, int)), child, nullptr);
        }
    }
    return silenced;
}

std::unique_ptr<QAccessibleEvent> event(QObject& area, const QTextDocument& text, int from,
                                        int removed, int added)
{
    // The end is clamped to the last position before the document's final paragraph end, so an
    // `added` reaching past it selects only what is there.
    QTextCursor cursor(text.findBlock(from));
    cursor.setPosition(from);
    cursor.setPosition(std::min(text.characterCount() - 1, from + added), QTextCursor::KeepAnchor);
    const QString inserted = cursor.selectedText();
    const QString gone(removed, u' ');
    // A change that removes nothing is an insertion, one that adds nothing a removal; with both
    // zero it is an empty insertion.
    if (removed == 0) {
        return std::make_unique<QAccessibleTextInsertEvent>(&area, from, inserted);
    }
    if (added == 0) {
        return std::make_unique<QAccessibleTextRemoveEvent>(&area, from, gone);
    }
    return std::make_unique<QAccessibleTextUpdateEvent>(&area, from, gone, inserted);
}

void tell(QObject& area, const QTextDocument& text, int from, int removed, int added)
{
    // The event, and the selection of the added text, are built only while something listens.
    if (QAccessible::isActive()) {
        QAccessible::updateAccessibility(event(area, text, from, removed, added).get());
    }
}

} // namespace textchangeevents
