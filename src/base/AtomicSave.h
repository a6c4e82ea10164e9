#pragma once

#include <QByteArray>
#include <QString>

namespace base {

// Writes the bytes to the path through a ReplacementFile, which replaces the file only when
// every byte is on disk; a failure leaves an earlier file untouched. A link stays a link to
// the new file. Throws IOException with the system's reason ("No space left on device").
void saveAtomically(const QString& path, const QByteArray& bytes);

} // namespace base
