#include "platform/UnexpectedError.h"

#include "platform/DebugLog.h"
#include "platform/Dialogs.h"

namespace platform {

void reportUnexpected(const QString& message)
{
    DebugLog(QStringLiteral("ERROR: ") + message);
    Dialogs::instance().messageBox(QStringLiteral("Unexpected error: ") + message);
}

} // namespace platform
