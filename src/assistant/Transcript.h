#pragma once

#include <QJsonArray>
#include <QString>
#include <QTextCharFormat>

#include <limits>
#include <memory>

class QTextCursor;
class QTextDocument;
class QTextEdit;

// The conversation as styled text: per history entry a green bold role line, the content
// in black with code between ``` fences in bold blue, then blank lines. Every piece is
// inserted as plain text, never read as markup.
namespace transcript {

// Rewrites the area from the history, in time linear in its length. Lines wrap at word ends;
// only a word over 1,000 characters breaks anywhere, and a long paragraph is kept in segments
// (ParagraphSegments.h). A content that is not a text draws as empty; an entry that is no
// object or has no text role throws base::JSONException, leaving the pieces drawn so far.
void draw(QTextEdit& area, const QJsonArray& history);
// Appends one content, split at its code fences; a word over 1,000 characters gets the
// invisible breaks that let it wrap anywhere.
void appendContent(QTextCursor& cursor, const QString& content);
// The characters of a text document, line ends as "\n" and no-break spaces kept.
QString plainText(const QTextDocument& document);
// The format of text that joins the transcript at a place of that format: the user's own,
// never one of the invisible breaks that drawing puts into words too long to wrap.
QTextCharFormat ownTextFormat(QTextCharFormat format);
// Whether one of those invisible breaks, or a break between segments, lies next to the cursor:
// after it for a step of +1, before it for -1.
bool breakNext(const QTextCursor& cursor, int step);
// [from, to) of the document, styles kept, without those invisible breaks and with the
// segments of each paragraph joined: what leaves the transcript (a copy, a save) holds the words
// as they came, zero-width spaces of their own included. Linear in the length.
std::unique_ptr<QTextDocument> withoutBreakMarks(const QTextDocument& document, int from = 0,
                                                 int to = std::numeric_limits<int>::max());

} // namespace transcript
