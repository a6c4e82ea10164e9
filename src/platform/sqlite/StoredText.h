#pragma once

#include <QByteArrayView>
#include <QString>

struct sqlite3_value;

namespace platform {

// UTF-8 text of the database exactly as it is held there, a leading U+FEFF included.
QString storedText(QByteArrayView utf8);
QString storedText(sqlite3_value* value);

} // namespace platform
