#pragma once

// A text area that keeps its own history of edits, apart from its document's: the Edit menu and
// the context menu's Undo and Redo ask it, not the document (EditMenuCommands.h).
namespace platform {
class OwnHistory {
public:
    virtual ~OwnHistory() = default;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual bool isUndoAvailable() const = 0;
    virtual bool isRedoAvailable() const = 0;
};
} // namespace platform
