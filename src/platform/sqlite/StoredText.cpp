#include "platform/sqlite/StoredText.h"

#include <sqlite3.h>

namespace platform {

QString storedText(QByteArrayView utf8)
{
    QString text = QString::fromUtf8(utf8);
    // fromUtf8 takes a leading U+FEFF for a byte order mark and drops it; here it is text.
    if (utf8.startsWith("\xEF\xBB\xBF")) {
        text.prepend(QChar(0xFEFF));
    }
    return text;
}

QString storedText(sqlite3_value* value)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return storedText(QByteArrayView(bytes, sqlite3_value_bytes(value)));
}

} // namespace platform
