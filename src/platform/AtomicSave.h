#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes the bytes to the path through a temporary file beside it, which replaces the path
// only when every byte is on disk; a failure leaves an earlier file untouched. Throws
// IOException with the system's reason ("No space left on device").
void saveAtomically(const QString& path, const QByteArray& bytes);

} // namespace platform
