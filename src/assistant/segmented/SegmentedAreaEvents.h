#pragma once

#include <QObject>
#include <QTextCursor>

#include <functional>

class QAccessibleEvent;
class QAccessibleTextSelectionEvent;
class QTextDocument;
class SegmentView;

// What assistive technology hears of an area whose text a SegmentedEditor keeps: the events a
// plain editor's text control sends of its edits, caret and selection, with places in the text,
// and none of the segments the area moves to draw it.
//
// Qt's own events of the area are taken from it (AccessibleUpdateFilter.h). Those of the text's
// changes are told from the text instead. Those of the area's caret and selection are told in
// places of the text, unless only the drawing moved. While the editor acts (`act`), the area's
// events are held back and the editor says what a plain editor would have done: set its cursor,
// moved it by a key, undone; the text's changes move the cursor as in a plain editor.
class SegmentedAreaEvents : public QObject {
    Q_OBJECT
public:
    // Holds the area's own events back while it lives.
    class Act {
    public:
        explicit Act(SegmentedAreaEvents& events, bool rewrite);
        ~Act();
        Act(const Act&) = delete;
        Act& operator=(const Act&) = delete;

    private:
        SegmentedAreaEvents& m_events;
        const bool m_rewrite;
    };

    // The events of `area`, whose cursor in its drawing `cursor` gives, and whose drawing of
    // `text` `segments` keeps.
    SegmentedAreaEvents(QObject& area, std::function<QTextCursor()> cursor,
                        const SegmentView& segments, QTextDocument& text);
    ~SegmentedAreaEvents() override;

    // An act of the editor; when it writes the whole text anew (`rewrite`), that text is told
    // as it ends, with the caret where it then is.
    [[nodiscard]] Act act(bool rewrite = false) { return Act(*this, rewrite); }
    // The cursor set, as a plain editor's setTextCursor tells of it.
    void cursorSet(const QTextCursor& cursor);
    // The cursor moved by a key, keeping its anchor when `selecting`.
    void cursorMoved(const QTextCursor& cursor, bool selecting);
    // An edit that a plain editor makes leaving its cursor alone, such as Delete.
    void caretStays(const std::function<void()>& edit);
    // Undo or Redo, applied with the cursor; returns where it left it.
    QTextCursor undone(const std::function<void(QTextCursor&)>& step);
    // The caret as assistive technology reads it when told that it moved. While the editor acts,
    // the area's cursor comes last: the caret is where a plain editor's is by then.
    int caret() const;

private:
    bool take(QAccessibleEvent& event);
    void followCaret();
    void followSelection(const QAccessibleTextSelectionEvent& event);
    void textChanged(int from, int removed, int added) const;
    void checkSelection(bool forced);
    void adopt(const QTextCursor& cursor);
    void sync();
    QTextCursor inText(const QTextCursor& view) const;
    QTextCursor lookAtArea();
    void sendCaret() const;
    void sendSelection() const;

    QObject& m_area;
    const std::function<QTextCursor()> m_cursor;
    const SegmentView& m_segments;
    QTextDocument& m_text;
    // The area's cursor as a plain editor's control keeps it, in the text, and the selection it
    // last told of.
    QTextCursor m_caret;
    int m_selectionAnchor = 0;
    int m_selectionPosition = 0;
    // The area's cursor in its drawing when last seen, and whether only the drawing moved it.
    int m_viewAnchor = 0;
    int m_viewPosition = 0;
    bool m_drawingMoved = false;
    int m_acts = 0;
    bool m_rewriting = false;
    bool m_caretStays = false;
};
