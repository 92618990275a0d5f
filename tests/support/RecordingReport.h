#pragma once
// A RunReport for tests: it records what the code under test reports (the log as the run would
// write it, the conversion messages, failed objects, message boxes, progress steps), with a cancel
// from a given progress step on.

#include "base/RunReport.h"

#include <string>
#include <string_view>
#include <vector>

namespace vxtest {

class RecordingReport final : public vx::RunReport {
public:
    void AddFailedObject(const char* name) override { failedObjects.emplace_back(name ? name : ""); }
    void StepProgress() override { ++progressSteps; }
    bool IsCancelRequested() override { return cancelFromStep > 0 && progressSteps >= cancelFromStep; }

    // The log's text as the run writes it: each line ended by CR LF.
    std::string LogText() const
    {
        std::string text;
        for (const std::string& line : logLines)
            text += line + "\r\n";
        return text;
    }

    // Every log line, conversion messages with their prefix ("Warning: ...").
    std::vector<std::string> logLines;
    // The conversion messages alone, each as prefix + text + "\n".
    std::string messages;
    std::vector<std::string> failedObjects;
    std::vector<std::string> messageBoxes;
    int progressSteps = 0;
    // The progress step from which on the user has cancelled; 0 for never.
    int cancelFromStep = 0;

protected:
    void Deliver(vx::MessageKind kind, std::string_view text, std::string_view) override
    {
        switch (kind) {
        case vx::MessageKind::LogLine:
            logLines.emplace_back(text);
            break;
        case vx::MessageKind::Information:
        case vx::MessageKind::Warning:
        case vx::MessageKind::Error:
            messages += vx::MessagePrefix(kind) + std::string(text) + "\n";
            logLines.push_back(vx::MessagePrefix(kind) + std::string(text));
            break;
        case vx::MessageKind::DebugOutput:
            break;
        case vx::MessageKind::MessageBox:
            messageBoxes.emplace_back(text);
            break;
        }
    }
};

} // namespace vxtest
