/*
 * Sets the area up through SegmentedArea and passes rewrites to its editor.
 */
#include "assistant/TranscriptArea.h"

TranscriptArea::TranscriptArea(QWidget* parent) : SegmentedArea<QTextEdit>(parent, true) {}

void TranscriptArea::rewrite(const std::function<void(QTextCursor&)>& write)
{
    m_editor.rewrite(write);
}
