#include "assistant/TranscriptArea.h"

#include "assistant/Transcript.h"

#include <QMimeData>
#include <QTextDocumentFragment>

TranscriptArea::TranscriptArea(QWidget* parent) : QTextEdit(parent)
{
    // Typing takes the format before the caret; inside a long word that would make a typed
    // zero-width space pass for an added break.
    connect(this, &QTextEdit::currentCharFormatChanged, this,
            [this](const QTextCharFormat& format) {
                const QTextCharFormat own = transcript::ownTextFormat(format);
                if (own != format) {
                    setCurrentCharFormat(own);
                }
            });
}

QMimeData* TranscriptArea::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const QTextDocumentFragment selection(
        transcript::withoutBreakMarks(*document(), cursor.selectionStart(), cursor.selectionEnd())
            .get());
    auto* mime = new QMimeData;
    mime->setText(selection.toPlainText());
    mime->setHtml(selection.toHtml());
    return mime;
}
