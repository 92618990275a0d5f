#include "base/DebugOutput.h"

#include "base/FormatText.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

namespace vx {

namespace {
// The one process-wide channel, like the debugger it stands for: assertions and SQL errors in the
// lowest layers write to it without a run to hand; the plug-in entry or the front end points it.
DebugOutputSink& DebugSink()
{
    static DebugOutputSink sink;
    return sink;
}
} // namespace

void WriteDebugOutput(std::string_view text)
{
    if (auto& sink = DebugSink())
        sink(text);
}

void WriteDebugOutputF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatTextV(format, args);
    va_end(args);
    if (!text.empty())
        WriteDebugOutput(text);
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink)
{
    return std::exchange(DebugSink(), std::move(sink));
}

ScopedDebugOutputSink::ScopedDebugOutputSink(DebugOutputSink sink)
    : previous_(SetDebugOutputSink(std::move(sink)))
{
}

ScopedDebugOutputSink::~ScopedDebugOutputSink()
{
    SetDebugOutputSink(std::move(previous_));
}

} // namespace vx
