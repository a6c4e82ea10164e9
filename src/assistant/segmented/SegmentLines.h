#pragma once

class QTextCursor;

// Qt ends a line at the end of every block, so a segment's last line would be drawn short and
// every later line of its paragraph would wrap elsewhere than in one block. So each break between
// segments sits where a drawn line of the whole paragraph begins, at the area's width and font:
// the paragraph wraps, moves and looks as in a plain editor. This works on the area's document
// (ParagraphSegments.h) as its layout draws it.
namespace segments {

// Moves the breaks after the segments of [from, to] of the area's document to the starts of drawn
// lines, and then each later break while the one before it moved. Only for a document laid out
// at the area's width: before that, its lines are not drawn ones. Each break looked at costs a
// layout of its segment, so it looks at no more than `limit`: returns where to go on from then,
// or -1 when all are where they belong.
int alignToLines(QTextCursor& cursor, int from, int to, int limit);
// The same after a change of [from, to], from the break before the change's segment: the change
// may have let that segment's first words fit on the line before.
int alignAroundChange(QTextCursor& cursor, int from, int to, int limit);

} // namespace segments
