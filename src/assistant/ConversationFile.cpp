/*
 * Turns the transcript into the bytes of a text or RTF save and writes them. The path is checked
 * against the recipe database before saveAtomically is called.
 */
#include "assistant/ConversationFile.h"

#include "app/DatabaseAccess.h"
#include "assistant/Transcript.h"
#include "base/AtomicSave.h"
#include "base/Exceptions.h"
#include "kits/RtfWriter.h"

#include <QTextDocument>

void writeConversationFile(const QString& path, const QByteArray& content)
{
    refuseRecipeDatabaseFile(path);
    base::saveAtomically(path, content);
}

QByteArray conversationText(const QTextDocument& transcript)
{
    return transcript::plainText(transcript).toUtf8();
}

QByteArray conversationRtf(const QTextDocument& transcript)
{
    return kits::writeRtf(transcript);
}
