#pragma once
// RunContext: everything one export run works with, created by the exporter when the run starts
// and passed by reference to each step; destroying it ends the run's conversion state. It holds
// the run's lasting state (options, report, progress, log: the exporter's ExportRunState), the
// scene context the conversion builds into, and the design database while it is open. Lower
// layers get the slice they need: the scene context, its geometry or material context, the
// report, the SQL writer.

#include "run/ExportRunState.h"

#include "base/Status.h"
#include "database/SqlWriter.h"
#include "scene/SceneContext.h"

#include <memory>

namespace vx {

class RunContext {
public:
    // A run of state's options for state's host (which must be set).
    explicit RunContext(ExportRunState& state);
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // Opens the design database at path (see OpenDesignDatabase); the conversion writes animation
    // data through it too. DatabaseError with SQLite's reason when it cannot be opened.
    Status OpenDatabase(const std::string& path);
    // Closes the open database (see CloseDesignDatabase); no database gives a failed result.
    DatabaseCloseResult CloseDatabase();

    // The run's options, report, host, progress and log.
    ExportRunState& state;
    // What the conversion reads and builds: the design, the conversion tables.
    SceneContext scene;
    // The design database between OpenDatabase and CloseDatabase; null otherwise.
    std::unique_ptr<SqlWriter> database;
};

} // namespace vx
