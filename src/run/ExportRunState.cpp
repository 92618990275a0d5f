#include "run/ExportRunState.h"

#include "base/ControlCharacters.h"
#include "base/DebugOutput.h"
#include "host/Host.h"

#include <cmath>
#include <string>

namespace vx {

int ProgressPercent(int32_t count, int32_t total)
{
    if (total <= 0)
        return 0;
    const double percent = std::trunc(100.0 * count / total);
    if (percent < 0.0)
        return 0;
    if (percent > 100.0)
        return 100;
    return static_cast<int>(percent);
}

void ExportRunState::ReportProgress()
{
    if (host)
        host->ProgressUpdate(ProgressPercent(progressCount, progressTotal));
}

void ExportRunState::StepProgress()
{
    ++progressCount;
    ReportProgress();
}

bool ExportRunState::IsCancelRequested()
{
    return host && host->GetCancel();
}

void ExportRunState::AddFailedObject(const char* name)
{
    failedNames.Append(FixedString((name && *name) ? name : kTextNoName));
    ++failedCount;
}

void ExportRunState::Deliver(MessageKind kind, std::string_view text, std::string_view caption)
{
    switch (kind) {
    case MessageKind::LogLine:
        if (log.IsOpen())
            log.WriteLine(EscapeControlCharacters(text).c_str(), true);
        break;
    case MessageKind::Information:
    case MessageKind::Warning:
    case MessageKind::Error:
        messageCounts.Count(kind);
        Deliver(MessageKind::LogLine, MessagePrefix(kind) + std::string(text), {});
        break;
    case MessageKind::DebugOutput:
        WriteDebugOutput(text);
        break;
    case MessageKind::MessageBox:
        if (!suppressPrompts && host)
            host->ShowMessageBox(
                host->GetMainWindow(), std::string(text).c_str(), std::string(caption).c_str());
        break;
    }
}

void ExportRunState::MarkRunPhase(RunPhase phase) const
{
    if (runPhaseHook.function)
        runPhaseHook.function(runPhaseHook.context, phase);
}

} // namespace vx
