#include "assistant/ConversationFile.h"

#include "app/DatabaseAccess.h"
#include "platform/AtomicSave.h"
#include "platform/Exceptions.h"

void WriteConversationFile(const QString& path, const QByteArray& content)
{
    refuseRecipeDatabaseFile(path);
    platform::saveAtomically(path, content);
}
