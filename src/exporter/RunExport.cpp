#include "exporter/VNX30MaxExporter.h"

#include "exporter/DesignRoot.h"
#include "exporter/ExportTexts.h"
#include "exporter/ExportTree.h"
#include "exporter/ModuleManager.h"
#include "exporter/TargetReplacement.h"
#include "run/RunContext.h"

#include "scene/passes/RemovePassKeys.h"

#include "base/FixedString.h"
#include "host/Host.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace vx {

namespace {

// What a run holds while it works. Whichever way the run leaves, the destructor ends the progress
// bar, abandons an open database, removes the temporary file, ends the run's context and puts the
// run's message counts into the outcome.
struct RunResources {
    RunResources(ExportRunState& state, ExportOutcome& outcome, RunContext*& active)
        : state(state)
        , outcome(outcome)
        , active(active)
    {
        state.messageCounts = MessageCounts {};
    }
    RunResources(const RunResources&) = delete;
    RunResources& operator=(const RunResources&) = delete;

    ~RunResources()
    {
        if (progressStarted)
            state.host->ProgressEnd();
        if (run) {
            // The file is removed below, so whatever closing it achieves does not matter.
            const DatabaseCloseResult ignored = run->CloseDatabase();
            static_cast<void>(ignored);
        }
        temporary.reset();
        active = nullptr;
        run.reset();
        outcome.warningCount = state.messageCounts.warnings;
        outcome.errorCount = state.messageCounts.errors;
    }

    ExportRunState& state;
    ExportOutcome& outcome;
    // The exporter's pointer to the run in progress, cleared when the run ends.
    RunContext*& active;
    std::unique_ptr<RunContext> run;
    std::optional<TemporaryTarget> temporary;
    bool progressStarted = false;
};

// Removes the composite-identifier keys from the scene when the run leaves.
struct PassKeySweep {
    HostNode* root;
    ~PassKeySweep() { RemovePassKeys(root); }
};

} // namespace

Status VNX30MaxExporter::RunExport(const char* name)
{
    if (!host)
        throw std::logic_error("export run without a host");
    MarkRunPhase(RunPhase::Started);
    const std::string target = name ? name : "";
    const HostUnitInfo unit = host->GetMasterUnitInfo();

    RunResources resources(*this, outcome_, activeRun_);
    resources.run = std::make_unique<RunContext>(*this);
    activeRun_ = resources.run.get();
    RunContext& run = *resources.run;
    run.scene.SetUnitScale(unit.type);

    ModuleManager modules;
    AddRunPasses(modules, run.scene, rootNode);
    modules.Run(modules.RunEnableBits(optimizeGeometry));
    MarkRunPhase(RunPhase::ScenePassesRun);
    // The node factory drops the pass keys of the nodes it converts; this drops the rest, however
    // the run ends, so the scene is left without them.
    const PassKeySweep sweep {rootNode};

    OpenLog(target);
    if (const Status replaceable = CheckTargetReplaceable(target); !replaceable) {
        ReportTargetInUse(replaceable.Reason());
        return {};
    }

    ExportTree tree = BuildExportTree(run.scene, rootNode);
    MarkRunPhase(RunPhase::TreeBuilt);

    resources.temporary.emplace(target);
    if (Status created = resources.temporary->Create(); !created)
        return created;
    if (Status opened = run.OpenDatabase(resources.temporary->Path()); !opened)
        return opened;
    MarkRunPhase(RunPhase::DatabaseOpened);

    const std::string designName = DesignNameOf(target);
    ZR::CompositeObject* designRoot = CreateDesignRoot(run.scene.design, designName.c_str(), lodType);

    host->ProgressStart(kTitleCollecting);
    resources.progressStarted = true;
    progressTotal = 0;
    progressCount = 0;
    failedCount = 0;
    failedNames.Clear();

    WriteRunSettings(run.scene.ScaleFactor());
    progressTotal = tree.CountNodes();

    const bool objectsFound = ConvertScene(run, designRoot, tree);

    const DatabaseCloseResult closed = run.CloseDatabase();
    MarkRunPhase(RunPhase::Committed);

    const bool cancelled = host->GetCancel();
    if (cancelled)
        WriteLogLine(kTextCancelled);

    tree.Release();
    MarkRunPhase(RunPhase::Released);
    resources.progressStarted = false;
    host->ProgressEnd();

    if (!closed.Succeeded()) {
        ReportCommitFailure(closed.reason);
        return {};
    }
    // A run that exports nothing keeps what the target held: an empty design is no replacement.
    if (cancelled || !writing_ || !objectsFound) {
        if (!writing_)
            WriteLogLine((std::string(kLogRunFailed) + writing_.Reason()).c_str());
        WriteLogLine(kLogTargetKept);
    } else if (const Status moved = resources.temporary->MoveIntoPlace(); !moved) {
        ReportTargetInUse(moved.Reason());
        return {};
    } else {
        outcome_.targetReplaced = true;
    }
    ReportOutcome(objectsFound, cancelled);
    return {};
}

void VNX30MaxExporter::OpenLog(const std::string& targetPath)
{
    logFileName.clear();
    log.Close();
    if (targetPath.empty())
        return;
    logFileName = targetPath + ".log";
    if (log.CreateNew(logFileName.c_str(), true))
        outcome_.logPath = logFileName;
}

void VNX30MaxExporter::WriteRunSettings(float scaleFactor)
{
    const FixedString factor = FixedString::Formatted("%#g", static_cast<double>(scaleFactor));
    WriteLogLine((std::string(kLogScalingFactor) + factor.c_str()).c_str());
    WriteLogLine((std::string(kLogSingleObject) + (singleObject ? "yes" : "no")).c_str());
}

void VNX30MaxExporter::ReportTargetInUse(const std::string& reason)
{
    if (suppressPrompts)
        WriteLogLine(kTextFileInUse);
    else
        Report(MessageKind::MessageBox, kTextFileInUse, kCaptionError);
    // The box keeps its text; the log and the outcome say what the system found.
    if (!reason.empty())
        WriteLogLine((std::string(kLogReason) + reason).c_str());
    outcome_.detail = reason;
    outcome_.status = ExportStatus::TargetInUse;
    log.Close();
}

void VNX30MaxExporter::ReportCommitFailure(const std::string& reason)
{
    WriteLogLine(kLogCommitFailed);
    if (!reason.empty())
        WriteLogLine((std::string(kLogReason) + reason).c_str());
    WriteLogLine(kLogTargetKept);
    Report(MessageKind::MessageBox, kTextCommitFailed, kCaptionError);
    outcome_.status = ExportStatus::Failed;
    outcome_.detail = "the design database could not be committed" + (reason.empty() ? "" : ": " + reason);
    for (const FixedString& failed : failedNames)
        outcome_.failedNames.emplace_back(failed.c_str());
    failedNames.Clear();
    failedCount = 0;
    log.Close();
}

void VNX30MaxExporter::ReportOutcome(bool objectsFound, bool cancelled)
{
    for (const FixedString& failed : failedNames)
        outcome_.failedNames.emplace_back(failed.c_str());
    if (!writing_ && !cancelled) {
        ReportRunFailure();
        return;
    }

    if (!objectsFound) {
        if (suppressPrompts)
            WriteLogLine(kTextNoValidObjects);
        else
            Report(MessageKind::MessageBox, kTextNoValidObjects, kCaptionError);
        log.Close();
        outcome_.status = ExportStatus::NoValidObjects;
    } else if (failedCount > 0) {
        const std::string count = std::to_string(failedCount);
        if (log.IsOpen()) {
            WriteLogLine(kTextFailedObjects);
            for (const FixedString& failed : failedNames)
                WriteLogLine(failed.c_str());
            Report(MessageKind::MessageBox, (count + kTextObjectsFailedLogged + logFileName).c_str(),
                kCaptionWarning);
            log.Close();
        } else {
            Report(MessageKind::MessageBox, (count + kTextObjectsFailed).c_str(), kCaptionWarning);
        }
        outcome_.status = ExportStatus::FinishedWithFailures;
    } else {
        outcome_.status = ExportStatus::Succeeded;
    }
    failedNames.Clear();
    failedCount = 0;

    if (log.IsOpen()) {
        log.Close();
        Report(MessageKind::MessageBox, (std::string(kTextDone) + logFileName).c_str(), kCaptionInfo);
    }
    if (cancelled)
        outcome_.status = ExportStatus::Cancelled;
}

void VNX30MaxExporter::ReportRunFailure()
{
    // A failed run says so, and never that it is done.
    outcome_.status = ExportStatus::Failed;
    outcome_.detail = writing_.Reason();
    failedNames.Clear();
    failedCount = 0;
    log.Close();
    Report(MessageKind::MessageBox,
        (std::string(kTextRunFailed) + writing_.Reason() + kTextTargetKept).c_str(), kCaptionError);
}

} // namespace vx
