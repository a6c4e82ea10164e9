#pragma once

#include <QString>

namespace platform {

// Reports what escaped an event handler or a start-up step, in the debug output and a message
// box; the program goes on.
void reportUnexpected(const QString& message);

} // namespace platform
