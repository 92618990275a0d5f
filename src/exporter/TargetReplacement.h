#pragma once
// Safe replacement of the export target: the database is written to a temporary file in the
// target's folder and renamed over the target only once it is complete, so that a run that fails,
// is cancelled or is killed leaves the previous target as it was.

#include "base/Status.h"

#include <string>

namespace vx {

// Whether the file at targetPath can be replaced now: Ok, or FileError ("in use") when the path is
// empty, names a folder, lies in an existing folder the process may not write, or names a file
// that another holder has locked exclusively (as DFile::CreateNew holds its files). A missing
// target can be replaced. The reason is in the system's words where it has them ("the target is a
// folder", "the folder '...' cannot be written: Permission denied", "another program holds the
// target").
Status CheckTargetReplaceable(const std::string& targetPath);

// Removes the temporary files (".<file name>-XXXXXX" and their "-journal") that earlier runs for
// targetPath left beside it when they were killed: only those whose owner is gone, which the lock
// every live run holds on its temporary file tells. Others, and every other file, stay.
void RemoveAbandonedTemporaries(const std::string& targetPath);

// A temporary file beside a target, ".<file name>-XXXXXX" in the target's folder (".vx-<CRC-32 of
// the file name>-XXXXXX" for a name too long to take the prefix and suffix), locked
// (flock, exclusive) for as long as it lives so that a later run can tell it from a killed run's
// leftover. The file is removed on destruction unless it was moved into place.
class TemporaryTarget {
public:
    // A temporary file for targetPath, not created yet (Create).
    explicit TemporaryTarget(const std::string& targetPath);
    ~TemporaryTarget();
    TemporaryTarget(const TemporaryTarget&) = delete;
    TemporaryTarget& operator=(const TemporaryTarget&) = delete;

    // Creates the empty temporary file (after removing the abandoned ones). FileError when it
    // cannot be created (a missing or unwritable folder); Path is then empty.
    Status Create();
    // The temporary file's path; empty before Create.
    const std::string& Path() const { return path_; }

    // Renames the temporary file over the target (atomically replacing it). FileError, leaving
    // both as they were, when the rename fails (with the system's reason), when another SQLite
    // client holds the target, or when there is no temporary file (never created, or moved).
    Status MoveIntoPlace();

    // Removes the temporary file (and a journal SQLite may have left beside it) now.
    void Remove();

private:
    // Releases the lock on the temporary file.
    void Unlock();

    std::string targetPath_;
    std::string path_;
    bool present_ = false;
    int lockFd_ = -1;
};

} // namespace vx
