#pragma once

#include <QString>

#include <limits>

class QKeyEvent;
class QTextBlock;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

// Qt lays a paragraph out whole, and again after every change to it: in a paragraph of a
// million characters each key costs a second. So a paragraph that long is kept as segments of
// a few thousand characters, each a block of its own, joined by breaks that are no part of the
// text. A segment ends where a line may wrap, so it only ends its last line a little early.
namespace segments {

// A paragraph longer than twice this is cut into segments of at most this length.
constexpr qsizetype kLength = 8000;

// Whether the block goes on with the paragraph of the block before it.
bool continuesParagraph(const QTextBlock& block);
// Inserts plain text in that format at the cursor, in place of its selection, in one edit:
// "\n", "\r\n", "\r" and U+2029 start paragraphs, and a paragraph that grows too long is cut
// into segments.
void insertText(QTextCursor& cursor, QStringView text, const QTextCharFormat& format);
// After an edit of [from, to]: cuts the paragraphs there that grew too long, and joins a
// segment that the edit emptied to its neighbour, so no empty line shows that the text lacks.
// The edits are made through `cursor`, as part of its edit block.
void tidy(QTextCursor& cursor, int from, int to);
// The characters of [from, to): paragraphs end with "\n", as do lines broken within one
// (U+2028); segments are joined; no-break spaces are kept. Linear in the length.
QString text(const QTextDocument& document, int from = 0, int to = std::numeric_limits<int>::max());

// Whether a break between segments lies next to the cursor: after it for a step of +1,
// before it for -1.
bool breakNext(const QTextCursor& cursor, int step);
// A break the window added is no character. Before a key that moves over or deletes one
// character, the cursor steps over the breaks next to it in that direction that `isBreak`
// tells of, so the key acts on the character beyond them. Returns whether it moved.
bool stepOverBreaks(QTextCursor& cursor, const QKeyEvent& event,
                    bool (*isBreak)(const QTextCursor& cursor, int step) = breakNext);

} // namespace segments
