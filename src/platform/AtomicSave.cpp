/*
 * Saves the bytes by writing them into a ReplacementFile and committing it over the path.
 */
#include "platform/AtomicSave.h"

#include "platform/ReplacementFile.h"

namespace platform {

void saveAtomically(const QString& path, const QByteArray& bytes)
{
    ReplacementFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace platform
