#pragma once
// A run for the design writers' tests: it owns the options and tables the writers take, and records
// what they report (log lines, failed objects, progress steps), with a cancel from a given step on.

#include "database/DesignWrite.h"

#include "support/RecordingReport.h"

#include <string>
#include <vector>

namespace vxtest {

struct DesignWriteRun {
    explicit DesignWriteRun(vx::SqlWriter& sql)
        : write {sql, options, report, tables, rejectedBoxes, texturePlaces}
    {
    }
    DesignWriteRun(const DesignWriteRun&) = delete;
    DesignWriteRun& operator=(const DesignWriteRun&) = delete;

    vx::DesignWriteOptions options;
    RecordingReport report;
    vx::DesignWriteTables tables;
    vx::RejectedBoxes rejectedBoxes;
    vx::TextureSearchPlaces texturePlaces;
    vx::DesignWrite write;
};

} // namespace vxtest
