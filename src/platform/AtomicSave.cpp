#include "platform/AtomicSave.h"

#include "platform/Exceptions.h"

#include <QSaveFile>

namespace platform {

void saveAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw IOException(file.errorString());
    }
    // A short write sets no error; writing the rest again makes the system say why. The
    // reason is read before anything else can replace it.
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            throw IOException(file.errorString());
        }
        written += count;
    }
    // commit() does not notice a failed flush of the buffered tail, so flush first.
    if (!file.flush() || !file.commit()) {
        throw IOException(file.errorString());
    }
}

} // namespace platform
