/*
 * Copies a file in 64 KiB reads through a QSaveFile, which replaces the target only at commit,
 * after every chunk is written. Any failure to open, read, write or commit throws IOException.
 */
#include "exchange/AtomicFileCopy.h"

#include "platform/Exceptions.h"

#include <QFile>
#include <QSaveFile>

void copyFileAtomically(const QString& source, const QString& target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        throw platform::IOException(input.errorString());
    }
    QSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly)) {
        throw platform::IOException(output.errorString());
    }
    constexpr qint64 chunkSize = 1 << 16;
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(chunkSize);
        if (input.error() != QFileDevice::NoError) {
            // cancelWriting discards the partly written temporary file.
            output.cancelWriting();
            throw platform::IOException(input.errorString());
        }
        if (output.write(chunk) != chunk.size()) {
            output.cancelWriting();
            throw platform::IOException(output.errorString());
        }
    }
    if (!output.commit()) {
        throw platform::IOException(output.errorString());
    }
}
