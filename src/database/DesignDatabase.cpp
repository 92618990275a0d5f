#include "database/DesignDatabase.h"

namespace vx {

std::unique_ptr<SqlWriter> OpenDesignDatabase(const std::string& path)
{
    auto writer = std::make_unique<SqlWriter>(path);
    writer->RegisterFixedEntries();
    return writer;
}

DatabaseCloseResult CloseDesignDatabase(std::unique_ptr<SqlWriter>& writer)
{
    if (!writer)
        return {};
    const DatabaseCloseResult result = writer->Close();
    writer.reset();
    return result;
}

} // namespace vx
