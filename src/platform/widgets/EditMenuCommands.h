#pragma once

class QMenu;
class QMenuBar;
class QObject;

// Lets the Edit entries of a window's menu bar (EditUndo, EditCut, EditCopy, EditPaste,
// EditClear, EditSelectAll) act on the window's focused text field. Entries that change
// text leave a read-only field alone.
namespace platform {
void connectEditMenu(QMenuBar* bar);
// A text area that keeps its own history of edits offers the slots undo() and redo() and the
// invokable isUndoAvailable() and isRedoAvailable(): the Undo and Redo entries of its context
// menu are made to use them.
void useOwnHistory(QMenu& menu, QObject& area);
} // namespace platform
