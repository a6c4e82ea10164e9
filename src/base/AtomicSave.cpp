/*
 * Writes, then commits, one ReplacementFile. If the write throws, the commit is skipped and the
 * temporary file is removed with the object.
 */
#include "base/AtomicSave.h"

#include "base/ReplacementFile.h"

namespace base {

void saveAtomically(const QString& path, const QByteArray& bytes)
{
    ReplacementFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace base
