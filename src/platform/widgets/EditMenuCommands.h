#pragma once

class QMenuBar;

// Lets the Edit entries of a window's menu bar (EditUndo, EditCut, EditCopy, EditPaste,
// EditClear, EditSelectAll) act on the window's focused text field. Entries that change
// text leave a read-only field alone.
namespace platform {
void connectEditMenu(QMenuBar* bar);
}
