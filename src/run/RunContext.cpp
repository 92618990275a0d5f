#include "run/RunContext.h"

#include "database/DesignDatabase.h"

namespace vx {

RunContext::RunContext(ExportRunState& state)
    : state(state)
    , scene(*state.host, state, state)
{
    scene.singleObjectActive = state.singleObjectActive;
}

void RunContext::OpenDatabase(const std::string& path)
{
    database.reset();
    scene.sql = nullptr;
    database = OpenDesignDatabase(path);
    scene.sql = database.get();
}

DatabaseCloseResult RunContext::CloseDatabase()
{
    scene.sql = nullptr;
    return CloseDesignDatabase(database);
}

} // namespace vx
