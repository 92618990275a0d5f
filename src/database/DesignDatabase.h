#pragma once
// The design database of an export run: its SqlWriter, from opening to closing. The run owns the
// writer between the two.

#include "database/SqlWriter.h"

#include <memory>
#include <string>

namespace vx {

// Creates the writer of a new design database at path (used as given; a file there is deleted
// first) and registers the fixed dictionary entries. Throws Sqlite3::Error when the file cannot be
// opened or a statement cannot be prepared.
std::unique_ptr<SqlWriter> OpenDesignDatabase(const std::string& path);

// Closes writer (commit, version stamp, file closed; see SqlWriter::Close) and destroys it, leaving
// it null. A null writer gives a result that did not succeed.
DatabaseCloseResult CloseDesignDatabase(std::unique_ptr<SqlWriter>& writer);

} // namespace vx
