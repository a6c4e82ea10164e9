#pragma once

#include <QByteArray>
#include <QString>

// Writes a saved conversation in one piece: an earlier file of that name stays as it was
// until the new content is complete, and the recipe database is never a target. Throws
// base::IOException.
void writeConversationFile(const QString& path, const QByteArray& content);
