/*
 * Records menus and their entries as plain data; build then turns the record into a QMenuBar whose
 * menus and actions carry the recorded names as object names. bindEditEntries finds the edit
 * actions by those names, so it works only on a bar that build made, and an entry missing from the
 * bar is simply left unbound. Each bound edit command acts on whichever line edit, rich text
 * editor or plain text editor has the focus when it fires.
 */
#include "platform/MenuBarDescription.h"

#include "platform/Exceptions.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <type_traits>

namespace platform {

void MenuBarDescription::addMenu(const QString& name, const QString& caption, bool visible)
{
    m_menus.push_back({name, caption, visible, {}});
}

void MenuBarDescription::addEntry(const QString& menuName, const QString& name,
                                  const QString& caption, const QString& shortcut)
{
    // Entries go to the first menu with the given name, so if two menus share a name the second
    // never gets entries.
    for (Menu& menu : m_menus) {
        if (menu.name == menuName) {
            menu.entries.push_back({name, caption, shortcut});
            return;
        }
    }
    throw NilObjectException(QStringLiteral("No menu named ") + menuName);
}

void MenuBarDescription::addSeparator(const QString& menuName, const QString& name)
{
    // A separator is recorded as an entry captioned "-" with no shortcut.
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

namespace {
// The one edit operation on whichever text widget has the focus.
template <typename Edit> void onFocusedText(Edit edit)
{
    // Any other focused widget, or none, leaves the command doing nothing. edit is called with the
    // concrete widget type, so it must compile for all three.
    QWidget* focused = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focused)) {
        edit(*line, line->isReadOnly());
    } else if (auto* area = qobject_cast<QTextEdit*>(focused)) {
        edit(*area, area->isReadOnly());
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused)) {
        edit(*plain, plain->isReadOnly());
    }
}

template <typename Text> void deleteSelection(Text& text)
{
    // QLineEdit::del removes the character after the cursor when nothing is selected, while the
    // text editors remove only a selection.
    if constexpr (std::is_same_v<Text, QLineEdit>) {
        text.del();
    } else {
        text.textCursor().removeSelectedText();
    }
}
} // namespace

void MenuBarDescription::bindEditEntries(QMenuBar* bar)
{
    const auto bind = [bar](const char* name, auto operation) {
        // findChild searches the whole bar, including actions owned by its menus. The connection
        // is tied to the bar, so it ends when the bar is destroyed.
        if (QAction* action = bar->findChild<QAction*>(QString::fromLatin1(name))) {
            QObject::connect(action, &QAction::triggered, bar,
                             [operation] { onFocusedText(operation); });
        }
    };
    bind("EditUndo", [](auto& text, bool readOnly) {
        if (!readOnly) {
            text.undo();
        }
    });
    bind("EditCut", [](auto& text, bool readOnly) {
        if (!readOnly) {
            text.cut();
        }
    });
    // Copy and select all change nothing in the text, so they also run in read-only fields.
    bind("EditCopy", [](auto& text, bool) { text.copy(); });
    bind("EditPaste", [](auto& text, bool readOnly) {
        if (!readOnly) {
            text.paste();
        }
    });
    bind("EditClear", [](auto& text, bool readOnly) {
        if (!readOnly) {
            deleteSelection(text);
        }
    });
    bind("EditSelectAll", [](auto& text, bool) { text.selectAll(); });
}

QMenuBar* MenuBarDescription::build(QWidget* window) const
{
    auto* bar = new QMenuBar(window);
    for (const Menu& menu : m_menus) {
        QMenu* qmenu = bar->addMenu(menu.caption);
        qmenu->setObjectName(menu.name);
        // The menu's own action gets the menu's name too, so it can be found by that name like any
        // entry.
        qmenu->menuAction()->setObjectName(menu.name);
        qmenu->menuAction()->setVisible(menu.visible);
        for (const Entry& entry : menu.entries) {
            QAction* action =
                entry.isSeparator() ? qmenu->addSeparator() : qmenu->addAction(entry.caption);
            action->setObjectName(entry.name);
            if (!entry.shortcut.isEmpty()) {
                action->setShortcut(QKeySequence(entry.shortcut));
            }
            // The hidden menu's actions still exist with their names, so bindEditEntries binds
            // them as well.
            if (!menu.visible) {
                // A hidden menu must not take keys from the window's fields.
                action->setShortcutContext(Qt::WidgetShortcut);
            }
        }
    }
    return bar;
}

} // namespace platform
