#pragma once

#include "assistant/segmented/BlockLines.h"
#include "assistant/segmented/PendingBlocks.h"

#include <QObject>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <vector>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;

// Keeps an area's document a drawing of a text kept apart (SegmentedEditor.h): long paragraphs
// in segments (ParagraphSegments.h) and, where asked, long words with invisible breaks
// (WrapMarks.h). Every change of the text is drawn in one redraw; a change the area makes by
// itself (an input method, a drop, a spelling replacement) is copied into the text.
class SegmentView : public QObject {
    Q_OBJECT
public:
    SegmentView(QTextDocument& view, QTextDocument& text, bool breakLongWords);

    // Positions in the text and in the area's document.
    int toText(int viewPosition) const;
    int toView(int textPosition) const;
    // A cursor of the area's document as one in the text.
    QTextCursor inText(const QTextCursor& view) const;
    // Where the segments of the paragraph at a place in the text begin, from its start.
    std::vector<int> segmentStarts(int textPosition) const;
    // Changes of the text are not drawn until redrawAll.
    void pause();
    // Draws the whole text anew, and from then on each change.
    void redrawAll();
    // After the area's width or font changed: the breaks move to where its drawn lines begin
    // (SegmentLines.h), and from then on after each change.
    void alignLines();
    // Lays the area's document out at once down to `bottom`, a height in it; returns how far
    // down it has lines.
    qreal layOutDownTo(qreal bottom) { return m_lines.layOutDownTo(bottom); }

private:
    int textLength(const QTextBlock& block, int to) const;
    void settleLayout();
    using Aligner = int (*)(QTextCursor&, int, int, int);
    // Moves at most `limit` breaks now, and the rest later.
    void align(Aligner aligner, int from, int to, int limit);
    void alignAround(int from, int to);
    void alignLater(int from, int to);
    void alignRest();

    void textChanged(int from, int removed, int added);
    void redraw(int viewFrom, int viewTo, int from, int to);
    void render(QTextCursor& view, int from, int to);
    void areaChanged(int from, int removed, int added);
    void
    forEachInArea(int from, int to, const std::function<void(const QTextBlock&)>& paragraph,
                  const std::function<void(const QString&, const QTextCharFormat&)>& run) const;
    QString areaText(int from, int to) const;
    void copyFromArea(QTextCursor& cursor, int from, int to) const;
    void tidyArea();

    QTextDocument& m_view;
    QTextDocument& m_text;
    const bool m_breakLongWords;
    // Set while the area's document follows the text, and while the text follows the area or
    // is written anew.
    bool m_rendering = false;
    bool m_following = false;
    // Set once the area's document is laid out at the area's width.
    bool m_atWidth = false;
    // Set while the breaks move.
    bool m_aligning = false;
    // The breaks of the area's document that may still need to move.
    PendingBlocks m_unaligned;
    QTimer m_alignTimer;
    // Breaks move only in a document whose blocks all have lines.
    BlockLines m_lines;
    // The breaks a change moves at once, each costing a layout of its segment: the ones before
    // and after it.
    static constexpr int kBreaksAtOnce = 2;
    // How long the breaks left for later move in one turn of the window: with the break that
    // ends the turn, a key waits less than a frame.
    static constexpr int kTurnMs = 5;
    // The longest text laid out whole before the area's document changes: a few hundredths of a
    // second.
    static constexpr int kLaidOutAtOnce = 100'000;
    // What the area changed by itself since it was last tidied.
    PendingBlocks m_untidy;
};
