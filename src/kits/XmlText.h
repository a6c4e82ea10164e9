#pragma once

#include <QString>

namespace kits {

// The text without the characters XML 1.0 cannot hold (control characters other than
// tab, line feed and carriage return, unpaired surrogates, U+FFFE and U+FFFF).
QString xmlSafeText(const QString& text);

} // namespace kits
