/*
 * Records menus and their entries by name, then builds a fresh QMenuBar for a window from that
 * record. Entries are appended in call order. addEditMenu adds the standard Edit menu, with entry
 * names that match what connectEditMenu looks for. build gives each QMenu, its menu action and
 * every entry, separators included, the recorded name, so callers can find them by objectName.
 */
#include "platform/widgets/MenuBarDescription.h"

#include "base/Exceptions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace platform {

void MenuBarDescription::addMenu(const QString& name, const QString& caption, bool visible)
{
    m_menus.push_back({name, caption, visible, {}});
}

void MenuBarDescription::addEntry(const QString& menuName, const QString& name,
                                  const QString& caption, const QString& shortcut)
{
    // The first menu with that name receives the entry.
    for (Menu& menu : m_menus) {
        if (menu.name == menuName) {
            menu.entries.push_back({name, caption, shortcut});
            return;
        }
    }
    throw base::NilObjectException(QStringLiteral("No menu named ") + menuName);
}

void MenuBarDescription::addSeparator(const QString& menuName, const QString& name)
{
    // A separator is stored as an entry whose caption is "-", and build turns it into a real
    // separator.
    addEntry(menuName, name, QStringLiteral("-"));
}

void MenuBarDescription::addEditMenu(bool visible)
{
    const QString menu = QStringLiteral("EditMenu");
    addMenu(menu, QStringLiteral("&Edit"), visible);
    addEntry(menu, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z"));
    addSeparator(menu, QStringLiteral("EditSeparator1"));
    addEntry(menu, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QStringLiteral("Ctrl+X"));
    addEntry(menu, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QStringLiteral("Ctrl+C"));
    addEntry(menu, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QStringLiteral("Ctrl+V"));
    addEntry(menu, QStringLiteral("EditClear"), QStringLiteral("&Delete"));
    addSeparator(menu, QStringLiteral("EditSeparator2"));
    addEntry(menu, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"),
             QStringLiteral("Ctrl+A"));
}

QMenuBar* MenuBarDescription::build(QWidget* window) const
{
    // The window becomes the bar's parent, so the window deletes the bar.
    auto* bar = new QMenuBar(window);
    for (const Menu& menu : m_menus) {
        QMenu* qmenu = bar->addMenu(menu.caption);
        qmenu->setObjectName(menu.name);
        qmenu->menuAction()->setObjectName(menu.name);
        // A hidden menu's entries are still built and can still be found by name.
        qmenu->menuAction()->setVisible(menu.visible);
        for (const Entry& entry : menu.entries) {
            QAction* action =
                entry.isSeparator() ? qmenu->addSeparator() : qmenu->addAction(entry.caption);
            action->setObjectName(entry.name);
            if (!entry.shortcut.isEmpty()) {
                action->setShortcut(QKeySequence(entry.shortcut));
            }
            // With Qt::WidgetShortcut, the key works only while the menu itself has focus.
            if (!menu.visible) {
                // A hidden menu must not take keys from the window's fields.
                action->setShortcutContext(Qt::WidgetShortcut);
            }
        }
    }
    return bar;
}

} // namespace platform
