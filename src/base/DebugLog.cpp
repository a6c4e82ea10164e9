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
    std::fputs(line.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

void setDebugLogSink(DebugLogSink newSink)
{
    sink() = std::move(newSink);
}

} // namespace base
