#pragma once

#include <QByteArray>

class QTextDocument;

namespace kits {

// A styled document as RTF: one font, a colour table, each paragraph's alignment and
// each run's size, bold, italic, underline and colour. The result is plain ASCII; the
// document's text is never read as RTF (backslashes and braces are escaped, other
// characters beyond ASCII written as \uN with no fallback character, which every paragraph
// says again).
QByteArray writeRtf(const QTextDocument& document);

} // namespace kits
