/*
 * Sends each named Edit menu action to the text widget that has focus in the menu bar's window.
 * Single-line edits, plain-text edits and rich-text edits are handled, and any other focused
 * widget ignores the command. Undo, Cut, Paste and Clear are skipped in read-only widgets; Copy
 * and Select All still work there.
 */
#include "editor/EditMenuCommands.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
enum class Command { Undo, Cut, Copy, Paste, Clear, SelectAll };

bool changesText(Command command)
{
    // Copy and SelectAll leave the text as it is, which is why they still run in read-only fields.
    return command == Command::Undo || command == Command::Cut || command == Command::Paste ||
           command == Command::Clear;
}

void apply(QLineEdit* edit, Command command)
{
    switch (command) {
    case Command::Undo:
        return edit->undo();
    case Command::Cut:
        return edit->cut();
    case Command::Copy:
        return edit->copy();
    case Command::Paste:
        return edit->paste();
    case Command::Clear:
        // Clear deletes only a selection, because QLineEdit::del with no selection would delete
        // the character after the cursor.
        if (edit->hasSelectedText()) {
            edit->del();
        }
        return;
    case Command::SelectAll:
        return edit->selectAll();
    }
}

// QPlainTextEdit and QTextEdit offer the same editing slots.
template <typename Edit> void apply(Edit* edit, Command command)
{
    switch (command) {
    case Command::Undo:
        return edit->undo();
    case Command::Cut:
        return edit->cut();
    case Command::Copy:
        return edit->copy();
    case Command::Paste:
        return edit->paste();
    case Command::Clear:
        // The returned cursor shares the widget's document, so this removes the selection there;
        // with no selection it does nothing.
        return edit->textCursor().removeSelectedText();
    case Command::SelectAll:
        return edit->selectAll();
    }
}

void run(QWidget* window, Command command)
{
    // The window's focus widget is the last focused child, even while the menu itself is open.
    QWidget* focused = window->focusWidget();
    const bool locked = changesText(command);
    if (auto* line = qobject_cast<QLineEdit*>(focused)) {
        if (!(locked && line->isReadOnly())) {
            apply(line, command);
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused)) {
        if (!(locked && plain->isReadOnly())) {
            apply(plain, command);
        }
    } else if (auto* rich = qobject_cast<QTextEdit*>(focused)) {
        if (!(locked && rich->isReadOnly())) {
            apply(rich, command);
        }
    }
}
} // namespace

void connectEditMenu(QMenuBar* bar)
{
    const std::pair<const char*, Command> entries[] = {
        {"EditUndo", Command::Undo},   {"EditCut", Command::Cut},
        {"EditCopy", Command::Copy},   {"EditPaste", Command::Paste},
        {"EditClear", Command::Clear}, {"EditSelectAll", Command::SelectAll},
    };
    for (const auto& [name, command] : entries) {
        // An entry with no action of that name in the bar is skipped.
        if (QAction* action = bar->findChild<QAction*>(QString::fromLatin1(name))) {
            // The window is looked up each time the action fires, not when it is connected.
            QObject::connect(action, &QAction::triggered, bar,
                             [bar, command = command] { run(bar->window(), command); });
        }
    }
}
