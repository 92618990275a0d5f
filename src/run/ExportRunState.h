#pragma once
// The state of an export run that outlives its conversion: the run's options, the host, the
// progress counters, the failure list, the log and the message counts. The exporter object is this
// state (it derives from it); the run hands it to the converters as their RunReport and RunOptions.

#include "base/Array.h"
#include "base/DFile.h"
#include "base/FixedString.h"
#include "base/RunOptions.h"
#include "base/RunReport.h"
#include "design/NoName.h"
#include "host/HostTypes.h"

#include "run/RunPhaseHook.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

class Host;
class HostNode;

class ExportRunState : public RunReport, public RunOptions {
public:
    ExportRunState() = default;
    ~ExportRunState() override = default;
    ExportRunState(const ExportRunState&) = delete;
    ExportRunState& operator=(const ExportRunState&) = delete;

    // Adds one to progressCount and reports the progress percentage to the host.
    void StepProgress() override;
    // Whether the host reports that the user cancelled (false without a host).
    bool IsCancelRequested() override;
    // Reports the progress percentage of progressCount / progressTotal to the host.
    void ReportProgress();
    // Records an object that could not be converted: its name ("- no name -" when empty or null),
    // cut to 255 bytes, appended to failedNames; failedCount grows by one.
    void AddFailedObject(const char* name) override;

    // The run's state besides its options (RunOptions). DoExport sets every one of them before
    // anything reads it.
    bool suppressPrompts = false;
    // The mode the conversion reads: singleObject as the dialog left it.
    bool singleObjectActive = true;
    Host* host = nullptr;
    int32_t progressTotal = 0;
    int32_t progressCount = 0;
    int32_t failedCount = 0;
    Array<FixedString> failedNames;
    DFile log;
    HostNode* rootNode = nullptr;

    // The log's path ("<target>.log") of the current or last run; empty before the first.
    std::string logFileName;
    // The conversion messages reported in the current or last run, by kind.
    MessageCounts messageCounts;
    // Told of each boundary between the run's phases (unset: nobody listens). The run never
    // changes it.
    RunPhaseHook runPhaseHook;

    // Calls runPhaseHook with phase when it is set.
    void MarkRunPhase(RunPhase phase) const;

protected:
    // A log line is written as one line ending in CR LF when the log is open; control characters
    // are written out ("\\r", "\\n", "\\t", "\\xNN"), so a line is always one line. Information,
    // warnings and errors are counted and logged after their prefix ("Warning: "). Debugger output
    // goes to WriteDebugOutput. A message box is shown captioned, owned by the host's main window,
    // unless prompts are suppressed or there is no host.
    void Deliver(MessageKind kind, std::string_view text, std::string_view caption) override;
};

// The progress percentage: the integer part of 100 x count / total computed in floating point,
// clamped to 0..100. A total of 0 or below gives 0.
int ProgressPercent(int32_t count, int32_t total);

} // namespace vx
