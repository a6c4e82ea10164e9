#include "platform/widgets/PopupMenu.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace platform {

PopupMenu::PopupMenu(QWidget* parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setMaxVisibleItems(20);
    connect(this, &QComboBox::currentIndexChanged, this, &PopupMenu::selectionChanged);
    connect(this, &QComboBox::activated, this, [this](int row) {
        if (!m_turningWheel) {
            emit rowChosen(row);
        }
    });
}

void PopupMenu::removeAllRows()
{
    clear();
}

void PopupMenu::addRow(const QString& text)
{
    if (count() > 0) {
        addItem(text);
        return;
    }
    // QComboBox selects the first row it gets; keep "no selection" as it was.
    const QSignalBlocker blocker(this);
    addItem(text);
    setCurrentIndex(-1);
}

// The wheel steps only through a popup the user is working in, and a step is no choice:
// turning the wheel while scrolling past must change nothing and ask nothing.
void PopupMenu::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    const QScopedValueRollback turning(m_turningWheel, true);
    QComboBox::wheelEvent(event);
}

} // namespace platform
