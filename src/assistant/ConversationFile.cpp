#include "assistant/ConversationFile.h"

#include "app/DatabaseAccess.h"
#include "base/AtomicSave.h"
#include "base/Exceptions.h"

void writeConversationFile(const QString& path, const QByteArray& content)
{
    refuseRecipeDatabaseFile(path);
    base::saveAtomically(path, content);
}
