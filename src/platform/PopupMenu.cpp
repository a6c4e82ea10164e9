#include "platform/PopupMenu.h"

#include <QSignalBlocker>

namespace platform {

PopupMenu::PopupMenu(QWidget* parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setMaxVisibleItems(20);
    connect(this, &QComboBox::currentIndexChanged, this, &PopupMenu::selectionChanged);
    connect(this, &QComboBox::activated, this, &PopupMenu::rowChosen);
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

} // namespace platform
