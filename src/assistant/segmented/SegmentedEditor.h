#pragma once

#include "assistant/segmented/SegmentView.h"
#include "assistant/segmented/SegmentedAreaEvents.h"
#include "assistant/segmented/SegmentedKeys.h"

#include <QInputMethodEvent>
#include <QObject>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <limits>
#include <vector>

class QAbstractScrollArea;
class QDropEvent;
class QKeyEvent;
class QMimeData;

// The text of an area whose document only draws it (SegmentView.h). The text and its history of
// edits live here, in a plain document that is never laid out. Keys that edit act on that text
// as they would in a plain editor, moves along a line are worked out on it, and input methods
// and screen readers read it: no key can tell what the area adds from the text, and what leaves
// the area is the text.
class SegmentedEditor : public QObject {
    Q_OBJECT
public:
    // What the editor asks of its area.
    struct Access {
        std::function<QTextCursor()> cursor;
        std::function<QTextCursor(const QPoint&)> cursorAt;
        std::function<QRect(const QTextCursor&)> cursorRect;
        std::function<void(const QTextCursor&)> setCursor;
        std::function<void(const QTextCursor&)> scrollTo;
        std::function<bool()> readOnly;
    };

    // The editor of `area`, whose document is `view`; it belongs to the area.
    SegmentedEditor(QAbstractScrollArea& area, QTextDocument& view, bool breakLongWords,
                    Access access);

    const QTextDocument& text() const;
    // Replaces the text; its history starts afresh.
    void setPlainText(const QString& text);
    // Writes a new text through `write` at the start of an empty one, as no step Undo takes
    // back; what was written is shown also when `write` throws.
    void rewrite(const std::function<void(QTextCursor&)>& write);
    // The characters of [from, to) of the text: line ends as "\n", no-break spaces kept.
    QString plainText(int from = 0, int to = std::numeric_limits<int>::max()) const;
    // The characters of [from, to) of the text as a plain editor reports them to an input method
    // or a screen reader: paragraph ends as "\n", other characters as they are.
    QString paragraphsText(int from, int to) const;
    // The area's selection as it leaves it: the text, and with `styled` its styles as HTML.
    QMimeData* selection(bool styled) const;
    // A paste or drop of plain text at the area's cursor.
    void insert(const QMimeData& source);
    // Replaces [from, to) of the text, as one step of its history.
    void replace(int from, int to, const QString& text);
    // Acts on a key that edits, undoes or moves along a line as a plain editor would; false
    // for the keys the area handles itself.
    bool keyPress(const QKeyEvent& event);
    void undo();
    void redo();
    // Whether Undo or Redo would change an editable area's text.
    bool canUndo() const;
    bool canRedo() const;

    // The area's cursor as one in the text, and back.
    QTextCursor textCursor() const;
    QTextCursor textCursor(const QTextCursor& area) const;
    void showCursor(const QTextCursor& cursor);
    // Where assistive technology reads the caret (SegmentedAreaEvents::caret).
    int caretPosition() const { return m_events.caret(); }
    // The place in the text the area shows at a point of its viewport.
    int textPositionAt(const QPoint& point) const;
    // After the area moved its caret by its own lines (End, the line and page keys, a click or a
    // drag): a caret it left at the end of a segment's last line goes where a plain editor's
    // goes at the end of a wrapped line, before the blank that ends it.
    void settleCaret();
    // The text's word at a place, as a double click selects it; a caret there when none is.
    QTextCursor wordAt(int position) const;
    // Where the area draws the text's places.
    const SegmentView& segments() const { return m_segments; }
    // After the area's width or font changed: its segments end where its lines do again.
    void alignLines() { m_segments.alignLines(); }
    // Lays the area's document out at once down to `bottom`, a height in it; returns how far
    // down it has lines.
    qreal layOutDownTo(qreal bottom) { return m_segments.layOutDownTo(bottom); }
    const Access& access() const { return m_access; }

    // Applies an input method's commit and selection to the text as a plain editor would, with
    // places counted in the paragraph; returns what is left for the area to show: the preedit.
    QInputMethodEvent takeInput(const QInputMethodEvent& event);
    // What an input method reads of the text around the caret: its paragraph, as from a plain
    // editor; null for what the area answers itself.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool moveDropped(const QDropEvent& drop);

    void takeAreaFont() const;
    // A cursor on [from, to) of the text, both kept within it.
    QTextCursor range(int from, int to) const;

    QAbstractScrollArea& m_area;
    QTextDocument& m_view;
    // Cursors, which reading the text takes too, need a document that may change.
    mutable QTextDocument m_text;
    SegmentView m_segments;
    const Access m_access;
    SegmentedAreaEvents m_events;
    SegmentedKeys m_keys;
};
