#pragma once

#include <QString>

#include <limits>
#include <string>

class QTextDocument;

// Texts and readings shared by the tests of the assistant's segmented areas.
namespace segmentedtexts {

// Prose of that many characters in one paragraph.
QString prose(qsizetype length);
// The place in an area's document of a place in its text, for texts without zero-width spaces of
// their own.
int viewPosition(const QTextDocument& view, int textPosition);
// What an area's document shows of [0, to): segments joined, the breaks in long words left out.
QString shownText(const QTextDocument& view, int to = std::numeric_limits<int>::max());
// Where two long texts part, rather than both texts in full.
std::string difference(const QString& text, const QString& expected);

} // namespace segmentedtexts
