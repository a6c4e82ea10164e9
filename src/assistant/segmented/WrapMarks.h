#pragma once

#include <QString>
#include <QTextCharFormat>

class QTextBlock;
class QTextFragment;
class QTextCursor;

// Qt wraps a word wider than the line by scanning the rest of the word again for every line it
// fills, so one long word costs its length squared. Where an area draws a word longer than a
// thousand characters, it puts an invisible break after each of the word's characters: the word
// alone breaks anywhere, at the same cost per character as any text, while the rest still wraps
// at word ends. The breaks are no part of the text.
namespace wrapmarks {

// Inserts plain text (no paragraph ends) at the cursor in that format, its long words with
// breaks, in runs that say they hold them; a zero-width space of the text itself stays text.
void insert(QTextCursor& cursor, QStringView text, const QTextCharFormat& format);
// The number of breaks among the block's characters at document positions [from, to).
int count(const QTextBlock& block, int from, int to);
// The offset in the block of the character `index` of its text, breaks not counted.
int offsetOf(const QTextBlock& block, int index);
// The characters of the run at document positions [from, to), breaks left out.
QString textOf(const QTextFragment& run, int from, int to);
// The format without the property that tells of breaks.
QTextCharFormat withoutBreaks(QTextCharFormat format);

} // namespace wrapmarks
