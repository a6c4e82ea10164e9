#include "assistant/TranscriptArea.h"

#include "assistant/Transcript.h"

#include <QMimeData>
#include <QTextDocumentFragment>

QMimeData* TranscriptArea::createMimeDataFromSelection() const
{
    const QTextDocumentFragment selection = textCursor().selection();
    auto* mime = new QMimeData;
    mime->setText(transcript::withoutBreakMarks(selection.toPlainText()));
    mime->setHtml(transcript::withoutBreakMarks(selection.toHtml()));
    return mime;
}
