#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPoint>
#include <QTextCursor>

class QMouseEvent;
class SegmentedEditor;

// What clicks select in an area whose text a SegmentedEditor keeps, as in a plain editor: a
// double click the text's word, a triple click its paragraph, and a drag or Shift+click after a
// triple click whole paragraphs. The area's own document would select within a segment. Clicks
// that place the caret by the drawn lines leave it where a plain editor's would be.
class ClickSelection : public QObject {
    Q_OBJECT
public:
    explicit ClickSelection(SegmentedEditor& editor);

    // Each is told of a mouse event once the area has handled it; a press is asked first whether
    // it makes a triple click, as the area will take it.
    bool isTripleClick(const QMouseEvent& press) const;
    void pressed(const QMouseEvent& press, bool tripleClick);
    void moved(const QMouseEvent& move);
    void released(const QMouseEvent& release);
    void doubleClicked(const QMouseEvent& doubleClick);

private:
    void timerEvent(QTimerEvent* event) override;
    void extendByParagraphs(int to);

    SegmentedEditor& m_editor;
    // Runs from a double click for as long as a press there makes it a triple click.
    QBasicTimer m_tripleClickTimer;
    QPoint m_doubleClickAt;
    // The paragraph a triple click selected, in the text, while a drag or Shift+click extends it.
    // It follows the text's edits, as a plain editor's does: once an edit took its text away it
    // selects nothing, and extends nothing, even after Undo brought the text back.
    QTextCursor m_paragraph;
};
