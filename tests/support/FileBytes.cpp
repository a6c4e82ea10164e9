/*
 * Reads or writes a whole file in one call. A file that fails to open gives empty bytes or is left
 * unwritten, with no report.
 */
#include "FileBytes.h"

#include <QFile>

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}
