#pragma once
// Status: how a step of the export that can fail ended. Ok, or a code saying what kind of failure
// it was with the reason in words (the system's words where it has them). The core returns a
// Status and lets the caller decide; it becomes text for the user only at the edge (the log, the
// outcome, the front end). Exceptions stay inside the layer that meets them (the SQLite wrapper)
// and at the plug-in boundary, which catches whatever escapes.

#include <string>
#include <utility>

namespace vx {

enum class StatusCode {
    Ok,
    // The input cannot be used (a mesh without faces, an invalid value).
    InvalidInput,
    // A file or folder could not be created, written or replaced; the target is held by another.
    FileError,
    // The design database refused a statement, a commit or a file.
    DatabaseError,
    // Something that should not happen did (an exception of unknown kind).
    Internal,
};

class [[nodiscard]] Status {
public:
    // Ok.
    Status() = default;
    // A failure of code with reason; code Ok with a reason is still Ok.
    Status(StatusCode code, std::string reason)
        : code_(code)
        , reason_(std::move(reason))
    {
    }

    bool IsOk() const { return code_ == StatusCode::Ok; }
    explicit operator bool() const { return IsOk(); }
    StatusCode Code() const { return code_; }
    // Why the step failed; empty for Ok.
    const std::string& Reason() const { return reason_; }

private:
    StatusCode code_ = StatusCode::Ok;
    std::string reason_;
};

} // namespace vx
