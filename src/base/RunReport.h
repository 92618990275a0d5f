#pragma once
// How the exporter's layers report to the run: one message call that takes a kind, the list of
// objects that could not be converted, and the progress bar with its cancel button. The run
// implements it (it writes the log, counts the warnings, shows the boxes); lower layers take it by
// reference instead of reaching for the run.

#include <string_view>

namespace vx {

enum class MessageKind {
    // A line of the run's log, written as given.
    LogLine,
    // Conversion messages for the user: logged with "Information: ", "Warning: " or "Error: "
    // before the text, and counted by kind for the run's outcome.
    Information,
    Warning,
    Error,
    // Diagnostic text for developers: the debugger output channel (WriteDebugOutput).
    DebugOutput,
    // A message box for the user, captioned; not shown when prompts are suppressed.
    MessageBox,
};

// The text a log line of kind starts with: "Information: ", "Warning: ", "Error: ", or "".
const char* MessagePrefix(MessageKind kind);

// The numbers of messages of the counted kinds that a run reported.
struct MessageCounts {
    int information = 0;
    int warnings = 0;
    int errors = 0;

    // Adds one to the count of kind; other kinds are not counted.
    void Count(MessageKind kind);
};

class RunReport {
public:
    virtual ~RunReport() = default;

    // Reports text as kind; caption is the title of a message box (MessageBox only).
    void Report(MessageKind kind, std::string_view text, std::string_view caption = {})
    {
        Deliver(kind, text, caption);
    }
    // Report(LogLine, text); a null text is an empty line.
    void WriteLogLine(const char* text) { Deliver(MessageKind::LogLine, text ? text : "", {}); }

    // Records an object that could not be converted or written, by its name.
    virtual void AddFailedObject(const char* name) = 0;
    // Steps the progress bar once.
    virtual void StepProgress() = 0;
    // Whether the user asked to cancel.
    virtual bool IsCancelRequested() = 0;
    // StepProgress, then IsCancelRequested.
    bool StepProgressAndCheckCancel()
    {
        StepProgress();
        return IsCancelRequested();
    }

protected:
    // Where every message goes: the one place that logs, counts and shows them.
    virtual void Deliver(MessageKind kind, std::string_view text, std::string_view caption) = 0;
};

} // namespace vx
