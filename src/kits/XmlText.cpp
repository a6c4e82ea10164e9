/*
 * Removes the characters XML 1.0 cannot hold, keeping everything else in order.
 */
#include "kits/XmlText.h"

namespace kits {

QString xmlSafeText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid surrogate pair is copied whole and both units are skipped. A surrogate without
        // its partner falls through and is dropped. For example, "a\x01b" becomes "ab".
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += c;
            result += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        const bool control = u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r';
        if (control || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) {
            continue;
        }
        result += c;
    }
    return result;
}

} // namespace kits
