#include "base/DebugLog.h"

#include <cstdio>

namespace base {

namespace {
DebugLogSink& sink()
{
    static DebugLogSink current;
    return current;
}
} // namespace

void DebugLog(const QString& line)
{
    if (sink()) {
        sink()(line);
        return;
    }
    // One write a line: stderr is unbuffered, and some lines come by the million.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

void setDebugLogSink(DebugLogSink newSink)
{
    sink() = std::move(newSink);
}

} // namespace base
