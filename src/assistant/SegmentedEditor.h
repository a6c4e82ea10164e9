#pragma once

#include <QObject>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>
#include <limits>
#include <vector>

class QAbstractScrollArea;
class QDropEvent;
class QKeyEvent;
class QMimeData;
class QPlainTextEdit;
class QTextEdit;

// The text of an area that draws long paragraphs in segments (ParagraphSegments.h) and, where
// asked, long words with invisible breaks (WrapMarks.h). The area's document only draws; the text
// and its history of edits live here, in a plain document that is never laid out. Keys that edit
// act on that text as they would in a plain editor, moves along a line are worked out on it, and
// the area is brought up to date after every change: no key can tell what the area adds from
// the text, and what leaves the area is the text.
class SegmentedEditor : public QObject {
    Q_OBJECT
public:
    explicit SegmentedEditor(QPlainTextEdit& area);
    SegmentedEditor(QTextEdit& area, bool breakLongWords);

    const QTextDocument& text() const;
    // Replaces the text; its history starts afresh.
    void setPlainText(const QString& text);
    // Writes a new text through `write` at the start of an empty one, as no step Undo takes
    // back; what was written is shown also when `write` throws.
    void rewrite(const std::function<void(QTextCursor&)>& write);
    // The characters of [from, to) of the text: line ends as "\n", no-break spaces kept.
    QString plainText(int from = 0, int to = std::numeric_limits<int>::max()) const;
    // The area's selection as it leaves it: the text, and with `styled` its styles as HTML.
    QMimeData* selection(bool styled) const;
    // A paste or drop of plain text at the area's cursor.
    void insert(const QMimeData& source);
    // Acts on a key that edits, undoes or moves along a line as a plain editor would; false
    // for the keys the area handles itself.
    bool keyPress(const QKeyEvent& event);
    void undo();
    void redo();
    // Whether Undo or Redo would change an editable area's text.
    bool canUndo() const;
    bool canRedo() const;

    // What the editor asks of its area.
    struct Access {
        std::function<QTextCursor()> cursor;
        std::function<QTextCursor(const QPoint&)> cursorAt;
        std::function<void(const QTextCursor&)> setCursor;
        std::function<bool()> readOnly;
    };

private:
    SegmentedEditor(QAbstractScrollArea& area, QTextDocument& view, bool breakLongWords,
                    Access access);

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool moveDropped(const QDropEvent& drop);

    void takeAreaFont() const;
    // Positions in the text and in the area's document.
    int toText(int viewPosition) const;
    int toView(int textPosition) const;
    int textLength(const QTextBlock& block, int to) const;
    // The area's cursor as one in the text, and back.
    QTextCursor textCursor() const;
    void showCursor(const QTextCursor& cursor);

    // Where a move of one character or word from a place in the text ends, as in a plain editor.
    int moved(int position, bool forward, QTextLayout::CursorMode mode) const;
    std::vector<int> segmentStarts(int textPosition) const;
    bool move(const QKeyEvent& event);
    bool edit(const QKeyEvent& event);
    void removeForward(QTextCursor& cursor, int end);

    void textChanged(int from, int removed, int added);
    void renderAll();
    void redraw(int viewFrom, int viewTo, int from, int to);
    void render(QTextCursor& view, int from, int to);
    void areaChanged(int from, int removed, int added);
    void
    forEachInArea(int from, int to, const std::function<void(const QTextBlock&)>& paragraph,
                  const std::function<void(const QString&, const QTextCharFormat&)>& run) const;
    QString areaText(int from, int to) const;
    void copyFromArea(QTextCursor& cursor, int from, int to) const;
    void tidyArea();

    QAbstractScrollArea& m_area;
    QTextDocument& m_view;
    // Cursors, which reading the text takes too, need a document that may change.
    mutable QTextDocument m_text;
    const bool m_breakLongWords;
    const Access m_access;
    // Set while the area's document follows the text, and while the text follows the area.
    bool m_rendering = false;
    bool m_following = false;
    // What the area changed by itself since it was last tidied; null when nothing.
    QTextCursor m_untidy;
};
