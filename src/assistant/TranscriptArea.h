#pragma once

#include "assistant/segmented/SegmentedArea.h"

#include <QTextEdit>

// The transcript's text area. It draws long paragraphs in segments and words too long to wrap
// with invisible breaks, and keeps the text itself apart (SegmentedArea.h): a copy, a drag or a
// save takes the text as it came.
class TranscriptArea : public SegmentedArea<QTextEdit> {
    Q_OBJECT
public slots:
    // Qt's slots of these names act on the area's document, which keeps no history. Called by
    // name, through a connection or QMetaObject::invokeMethod, these act on the text instead.
    void undo() override { SegmentedArea::undo(); }
    void redo() override { SegmentedArea::redo(); }
    void clear() { SegmentedArea::clear(); }
    void setPlainText(const QString& text) { SegmentedArea::setPlainText(text); }

public:
    explicit TranscriptArea(QWidget* parent = nullptr);

    // The transcript without what the area adds to draw it.
    const QTextDocument& text() const { return m_editor.text(); }
    // Writes the transcript anew (SegmentedEditor::rewrite).
    void rewrite(const std::function<void(QTextCursor&)>& write);
};
