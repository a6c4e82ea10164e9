#pragma once

#include <QByteArray>
#include <QString>

// The whole file, or nothing when it cannot be read.
QByteArray fileBytes(const QString& path);
// Makes or replaces the file with exactly these bytes.
void writeBytes(const QString& path, const QByteArray& bytes);
