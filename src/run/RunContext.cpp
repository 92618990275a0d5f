#include "run/RunContext.h"

#include "database/DesignDatabase.h"

#include <exception>

namespace vx {

RunContext::RunContext(ExportRunState& state)
    : state(state)
    , scene(*state.host, state, state)
{
    scene.singleObjectActive = state.singleObjectActive;
}

Status RunContext::OpenDatabase(const std::string& path)
{
    database.reset();
    scene.sql = nullptr;
    try {
        database = OpenDesignDatabase(path);
    } catch (const std::exception& error) {
        return Status(StatusCode::DatabaseError, error.what());
    }
    scene.sql = database.get();
    return {};
}

DatabaseCloseResult RunContext::CloseDatabase()
{
    scene.sql = nullptr;
    return CloseDesignDatabase(database);
}

} // namespace vx
