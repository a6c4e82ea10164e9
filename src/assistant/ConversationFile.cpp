#include "assistant/ConversationFile.h"

#include "app/DatabaseAccess.h"
#include "platform/Exceptions.h"

#include <QSaveFile>

void WriteConversationFile(const QString& path, const QByteArray& content)
{
    if (IsRecipeDatabaseFile(path)) {
        throw platform::IOException(recipeDatabaseRefusal());
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        throw platform::IOException(file.errorString());
    }
}
