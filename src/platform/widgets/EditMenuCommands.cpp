/*
 * Sends the Edit menu's commands to whichever text field has focus in the window, and replaces a
 * context menu's Undo and Redo with entries that use an area's own edit history. connectEditMenu
 * finds each named action under the menu bar and connects it to run. run tries the focused widget
 * as a QLineEdit, then as a QPlainTextEdit, then as a QTextEdit, and applies the command to the
 * first kind that fits. Undo, Cut, Paste and Delete are skipped on a read-only field, and Paste
 * also needs PasteGuard to allow it.
 */
#include "platform/widgets/EditMenuCommands.h"

#include "platform/widgets/OwnHistory.h"
#include "platform/widgets/PasteGuard.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

namespace {
enum class Command { Undo, Cut, Copy, Paste, Clear, SelectAll };

bool changesText(Command command)
{
    return command == Command::Undo || command == Command::Cut || command == Command::Paste ||
           command == Command::Clear;
}

// With no selection, a line edit's del() would delete the character after the cursor, so Delete
// acts only when text is selected.
void removeSelection(QLineEdit* edit)
{
    if (edit->hasSelectedText()) {
        edit->del();
    }
}

template <typename Edit> void removeSelection(Edit* edit)
{
    edit->textCursor().removeSelectedText();
}

// QLineEdit, QPlainTextEdit and QTextEdit offer the same editing slots.
template <typename Edit> void apply(Edit* edit, Command command)
{
    switch (command) {
    case Command::Undo:
        // An edit that keeps its own history undoes through that history, not through Qt's
        // built-in undo.
        if (auto* own = dynamic_cast<OwnHistory*>(edit)) {
            return own->undo();
        }
        return edit->undo();
    case Command::Cut:
        return edit->cut();
    case Command::Copy:
        return edit->copy();
    case Command::Paste:
        if (PasteGuard::canPaste()) {
            edit->paste();
        }
        return;
    case Command::Clear:
        return removeSelection(edit);
    case Command::SelectAll:
        return edit->selectAll();
    }
}

// False when the focused widget is no text field of that kind.
template <typename Edit> bool applyTo(QWidget* focused, Command command)
{
    auto* edit = qobject_cast<Edit*>(focused);
    if (!edit) {
        return false;
    }
    if (!(changesText(command) && edit->isReadOnly())) {
        apply(edit, command);
    }
    return true;
}

void run(QWidget* window, Command command)
{
    QWidget* focused = window->focusWidget();
    // The || chain stops at the first kind that matches. With no focused widget every cast fails
    // and nothing happens.
    applyTo<QLineEdit>(focused, command) || applyTo<QPlainTextEdit>(focused, command) ||
        applyTo<QTextEdit>(focused, command);
}
} // namespace

void useOwnHistory(QMenu& menu, QObject& area)
{
    auto* own = dynamic_cast<OwnHistory*>(&area);
    if (!own) {
        return;
    }
    const struct {
        const char* entry;
        void (OwnHistory::*apply)();
        bool (OwnHistory::*available)() const;
    } entries[] = {{"edit-undo", &OwnHistory::undo, &OwnHistory::isUndoAvailable},
                   {"edit-redo", &OwnHistory::redo, &OwnHistory::isRedoAvailable}};
    for (const auto& e : entries) {
        QAction* standard = nullptr;
        // If several actions carry that name, the last one is the one replaced.
        for (QAction* action : menu.actions()) {
            if (action->objectName() == QLatin1String(e.entry)) {
                standard = action;
            }
        }
        if (!standard) {
            continue;
        }
        // A new entry in its place: the standard one is wired to the area's own document.
        auto* entry = new QAction(standard->icon(), standard->text(), &menu);
        entry->setObjectName(standard->objectName());
        // The enabled state is read only once, when the menu is prepared, and is not updated while
        // the menu is open.
        entry->setEnabled((own->*e.available)());
        QObject::connect(entry, &QAction::triggered, &area,
                         [own, apply = e.apply] { (own->*apply)(); });
        // Inserting the new entry before the standard one and then removing the standard one keeps
        // the new entry in the same place in the menu.
        menu.insertAction(standard, entry);
        menu.removeAction(standard);
    }
}

void connectEditMenu(QMenuBar* bar)
{
    const std::pair<const char*, Command> entries[] = {
        {"EditUndo", Command::Undo},   {"EditCut", Command::Cut},
        {"EditCopy", Command::Copy},   {"EditPaste", Command::Paste},
        {"EditClear", Command::Clear}, {"EditSelectAll", Command::SelectAll},
    };
    for (const auto& [name, command] : entries) {
        if (QAction* action = bar->findChild<QAction*>(QString::fromLatin1(name))) {
            // bar->window() is looked up again on each trigger, and the connection ends when the
            // bar is destroyed.
            QObject::connect(action, &QAction::triggered, bar,
                             [bar, command = command] { run(bar->window(), command); });
        }
    }
}

} // namespace platform
