#pragma once

#include <QJsonArray>
#include <QString>

#include <memory>

class QTextCursor;
class QTextDocument;
class QTextEdit;

// The conversation as styled text: per history entry a green bold role line, the content
// in black with code between ``` fences in bold blue, then blank lines. Every piece is
// inserted as plain text, never read as markup.
namespace transcript {

// Rewrites the area from the history, in time linear in its length. Lines wrap at word ends;
// only a word over 1,000 characters breaks anywhere. A content that is not
// a text draws as empty; an entry that is no object or has no text role throws
// base::JSONException, leaving the pieces drawn so far.
void draw(QTextEdit& area, const QJsonArray& history);
// Appends one content, split at its code fences.
void appendContent(QTextCursor& cursor, const QString& content);
// The characters of a text document, line ends as "\n" and no-break spaces kept.
QString plainText(const QTextDocument& document);
// Without the invisible breaks that drawing puts into words too long to wrap at their ends:
// what leaves the transcript (a copy, a save) holds the words as they came.
QString withoutBreakMarks(QString text);
std::unique_ptr<QTextDocument> withoutBreakMarks(const QTextDocument& document);

} // namespace transcript
