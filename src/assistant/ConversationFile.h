#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Writes a saved conversation in one piece: an earlier file of that name stays as it was
// until the new content is complete, and the recipe database is never a target. Throws
// base::IOException.
void writeConversationFile(const QString& path, const QByteArray& content);

// What the saves write of the transcript's text (TranscriptArea::text): its characters as
// UTF-8, or its text and styles as RTF.
QByteArray conversationText(const QTextDocument& transcript);
QByteArray conversationRtf(const QTextDocument& transcript);
