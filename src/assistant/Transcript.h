#pragma once

#include <QJsonArray>
#include <QString>

class QTextCursor;
class QTextDocument;
class TranscriptArea;

// The conversation as styled text: per history entry a green bold role line, the content
// in black with code between ``` fences in bold blue, then blank lines. Every piece is
// inserted as plain text, never read as markup.
namespace transcript {

// Rewrites the area from the history. A content that is not a text draws as empty; an entry
// that is no object or has no text role throws base::JSONException, leaving the pieces drawn
// so far.
void draw(TranscriptArea& area, const QJsonArray& history);
// Appends one content, split at its code fences.
void appendContent(QTextCursor& cursor, const QString& content);
// The characters of a text document, line ends as "\n" and no-break spaces kept.
QString plainText(const QTextDocument& document);

} // namespace transcript
