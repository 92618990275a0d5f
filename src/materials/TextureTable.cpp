#include "materials/TextureTable.h"

namespace vx {

const TextureEntry* TextureTable::FindHost(const HostTexture* host) const
{
    if (!host)
        return nullptr;
    for (const TextureEntry& entry : entries)
        if (entry.host == host)
            return &entry;
    return nullptr;
}

} // namespace vx
