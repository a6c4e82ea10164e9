#include "platform/AtomicSave.h"

#include "platform/Exceptions.h"

#include <QSaveFile>

namespace platform {

void saveAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered: a write that fails in a buffer flush loses the system's reason, and
    // commit() would still put the short file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw IOException(file.errorString());
    }
    // A short write sets no error; writing the rest makes the system say why.
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            throw IOException(file.errorString());
        }
        written += count;
    }
    if (!file.commit()) {
        throw IOException(file.errorString());
    }
}

} // namespace platform
