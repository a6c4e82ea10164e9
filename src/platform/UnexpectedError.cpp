/*
 * Logs the message with an ERROR prefix, then shows it through the installed Dialogs.
 */
#include "platform/UnexpectedError.h"

#include "base/DebugLog.h"
#include "platform/Dialogs.h"

namespace platform {

void reportUnexpected(const QString& message)
{
    base::DebugLog(QStringLiteral("ERROR: ") + message);
    Dialogs::instance().messageBox(QStringLiteral("Unexpected error: ") + message);
}

} // namespace platform
