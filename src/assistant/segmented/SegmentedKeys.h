#pragma once

#include <QTextLayout>

class QAbstractScrollArea;
class QKeyEvent;
class QTextCursor;
class SegmentedAreaEvents;
class SegmentedEditor;

// The keys that edit a segmented area's text or move by characters and words in it, acting on
// the text as a plain editor's keys act on its document. The lines, pages and their ends are
// the area's own, which the editor settles afterwards.
class SegmentedKeys {
public:
    SegmentedKeys(SegmentedEditor& editor, SegmentedAreaEvents& events, QAbstractScrollArea& area);

    // False for the keys the area handles itself.
    bool press(const QKeyEvent& event);

private:
    // Where a move of one character or word from a place in the text ends, as in a plain editor.
    int moved(const QTextCursor& cursor, bool forward, QTextLayout::CursorMode mode) const;
    bool move(const QKeyEvent& event);
    bool edit(const QKeyEvent& event);
    bool insert(const QKeyEvent& event, QTextCursor& cursor) const;
    bool remove(const QKeyEvent& event, QTextCursor& cursor);
    void deleteForward(QTextCursor& cursor);

    SegmentedEditor& m_editor;
    SegmentedAreaEvents& m_events;
    QAbstractScrollArea& m_area;
};
