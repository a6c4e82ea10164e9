#pragma once

#include <QtGlobal>

class QTextBlock;
class QTextBlockFormat;
class QTextCursor;

// Qt lays a paragraph out whole, and again after every change to it: in a paragraph of a
// million characters each key costs a second. So an area draws a paragraph that long as
// segments of a few thousand characters, each a block of its own, joined by breaks that are no
// part of the text. A segment ends where a line may wrap, and once the area is laid out, where
// its drawn line ends (SegmentLines.h). These functions work on the area's document;
// SegmentedEditor keeps the text itself.
namespace segments {

// A paragraph longer than twice this is cut into segments of about this length.
constexpr qsizetype kLength = 8000;

// Cuts the paragraph at a place of the area's document: the block after it goes on with it.
void insertBreak(QTextCursor& cursor, int at, const QTextBlockFormat& format);
// Whether the block goes on with the paragraph of the block before it.
bool continuesParagraph(const QTextBlock& block);
// A cursor of the area as it rests: one at the end of a segment's last line goes where a plain
// editor's goes at the end of a wrapped line, before the blank that ends it.
QTextCursor settled(QTextCursor cursor);
// After a change of [from, to] in the area: cuts the paragraphs there that grew too long, joins
// a segment the change emptied to its neighbour, so no empty line shows that the text lacks, and
// one whose break the change left inside a character, and draws every segment of a paragraph in
// the paragraph's direction, as one block would be.
void tidy(QTextCursor& cursor, int from, int to);

} // namespace segments
