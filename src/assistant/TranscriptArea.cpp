#include "assistant/TranscriptArea.h"

#include "assistant/ParagraphSegments.h"
#include "assistant/Transcript.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocumentFragment>

namespace {
// A key that Qt turns into typed text, as opposed to a shortcut or a control key.
bool typesText(const QKeyEvent& event)
{
    if (event.text().isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        return false;
    }
    const QChar first = event.text().front();
    return first.isPrint() || first.category() == QChar::Other_Format;
}

bool holdsBreakMarks(const QTextCharFormat& format)
{
    return transcript::ownTextFormat(format) != format;
}
} // namespace

TranscriptArea::TranscriptArea(QWidget* parent) : QTextEdit(parent)
{
    connect(this, &QTextEdit::cursorPositionChanged, this, &TranscriptArea::ownFormatAtCaret);
    connect(this, &QTextEdit::selectionChanged, this, &TranscriptArea::ownFormatAtCaret);
}

// Typing takes the format before the caret; inside a long word that would make a typed
// zero-width space pass for an added break. Only a caret takes a format: with a selection,
// Qt would give the format to the selected text, and its break marks would turn into text.
void TranscriptArea::ownFormatAtCaret()
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() && holdsBreakMarks(cursor.charFormat())) {
        setCurrentCharFormat(transcript::ownTextFormat(cursor.charFormat()));
    }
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

void TranscriptArea::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source || !source->hasText()) {
        return;
    }
    QTextCursor cursor = textCursor();
    segments::insertText(cursor, source->text(), transcript::ownTextFormat(cursor.charFormat()));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TranscriptArea::keyPressEvent(QKeyEvent* event)
{
    QTextCursor cursor = textCursor();
    if (segments::stepOverBreaks(cursor, *event, transcript::breakNext)) {
        setTextCursor(cursor);
    }
    // Text typed over a selection takes the format of the character before the cursor, which
    // no caret can change: the selection goes first, in the same edit.
    if (cursor.hasSelection() && !isReadOnly() && typesText(*event) &&
        holdsBreakMarks(cursor.charFormat())) {
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        setTextCursor(cursor);
        QTextEdit::keyPressEvent(event);
        cursor.endEditBlock();
        return;
    }
    QTextEdit::keyPressEvent(event);
}
