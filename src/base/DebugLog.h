#pragma once

#include <QString>
#include <functional>

namespace base {

// One line of diagnostic output, no time stamp and no level. Never pass a secret.
void DebugLog(const QString& line);

// Replaces where the lines go (tests capture them); an empty sink restores stderr.
using DebugLogSink = std::function<void(const QString&)>;
void setDebugLogSink(DebugLogSink sink);

} // namespace base
