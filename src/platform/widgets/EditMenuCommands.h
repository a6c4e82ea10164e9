#pragma once

class QMenu;
class QMenuBar;
class QObject;

// Lets the Edit entries of a window's menu bar (EditUndo, EditCut, EditCopy, EditPaste,
// EditClear, EditSelectAll) act on the window's focused text field. Entries that change
// text leave a read-only field alone.
namespace platform {
void connectEditMenu(QMenuBar* bar);
// The Undo and Redo entries of the context menu of an area that keeps its own history of edits
// (OwnHistory.h) are made to use it.
void useOwnHistory(QMenu& menu, QObject& area);
} // namespace platform
