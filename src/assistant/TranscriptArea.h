#pragma once

#include "assistant/SegmentedArea.h"

#include <QTextEdit>

// The transcript's text area. It draws long paragraphs in segments and words too long to wrap
// with invisible breaks, and keeps the text itself apart (SegmentedArea.h): a copy, a drag or a
// save takes the text as it came.
class TranscriptArea : public SegmentedArea<QTextEdit> {
    Q_OBJECT
public:
    explicit TranscriptArea(QWidget* parent = nullptr);

    // The transcript without what the area adds to draw it.
    const QTextDocument& text() const { return m_editor.text(); }
    // Writes the transcript anew (SegmentedEditor::rewrite).
    void rewrite(const std::function<void(QTextCursor&)>& write);
};
