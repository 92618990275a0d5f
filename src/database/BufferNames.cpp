#include "database/BufferNames.h"

#include "base/Crc32.h"
#include "base/FormatText.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vx {

namespace {

bool SameIndexList(const VMVertexData& a, const VMVertexData& b)
{
    return a.indexCount == b.indexCount
        && a.channels[VMVertexData::INDEX_CHANNEL] == b.channels[VMVertexData::INDEX_CHANNEL];
}

bool SameVertices(const VMVertexData& a, const VMVertexData& b)
{
    if (a.vertexCount != b.vertexCount)
        return false;
    for (int slot = 1; slot < VMVertexData::NUM_CHANNELS; ++slot)
        if (a.channels[slot] != b.channels[slot])
            return false;
    return true;
}

} // namespace

bool HasIndexList(const VMVertexData& vd)
{
    return vd.indexCount > 0 && vd.HasChannel(VMVertexData::INDEX_CHANNEL);
}

std::string VertexFileName(const VMVertexData& vd, long n, bool singleObjectActive)
{
    Crc32Accumulator crc;
    for (int slot = 1; slot < VMVertexData::NUM_CHANNELS; ++slot)
        crc.Update(vd.channels[slot].data(), vd.channels[slot].size());
    const unsigned value = crc.Finish();
    if (singleObjectActive)
        return FormatText("0x%08X.vtx", value);
    return FormatText("%ld%08X.vtx", n, value);
}

std::string IndexFileName(const VMVertexData& vd, long n, bool singleObjectActive)
{
    const VMVertexData::ChannelBytes& indices = vd.channels[VMVertexData::INDEX_CHANNEL];
    const unsigned value = Crc32(indices.data(), indices.size());
    if (singleObjectActive)
        return FormatText("0x%08X.idx", value);
    return FormatText("0x%08X_%ld.idx", value, n);
}

void EarlierNames::Add(const ZR::ModelPair& pair)
{
    if (!pair.vd)
        return;
    const char* name = (index_ ? pair.indexFile : pair.vertexFile).c_str();
    if (!name || *name == '\0')
        return;
    const auto [entry, added] = names_.try_emplace(name, Entry {pair.vd.Get(), false});
    if (!added && !entry->second.mixed && !SameContent(*pair.vd, *entry->second.first))
        entry->second.mixed = true;
}

bool EarlierNames::Clashes(const std::string& name, const VMVertexData& mine) const
{
    const auto found = names_.find(name);
    if (found == names_.end())
        return false;
    return found->second.mixed || !SameContent(mine, *found->second.first);
}

bool EarlierNames::SameContent(const VMVertexData& a, const VMVertexData& b) const
{
    return index_ ? SameIndexList(a, b) : SameVertices(a, b);
}

std::string DistinctName(const EarlierNames& earlier, const VMVertexData& mine, const std::string& name)
{
    const std::size_t dot = std::min(name.rfind('.'), name.size());
    std::string candidate = name;
    for (int k = 1; earlier.Clashes(candidate, mine); ++k)
        candidate = name.substr(0, dot) + "-" + std::to_string(k) + name.substr(dot);
    return candidate;
}

int64_t EarlierIndexLists::FindFirst(const ZR::Model& model, const VMVertexData& vd) const
{
    const auto found = pairs_.find(HashOf(vd));
    if (found == pairs_.end())
        return -1;
    for (const uint32_t j : found->second)
        if (SameIndexList(vd, *model.pairs[j].vd))
            return j;
    return -1;
}

std::size_t EarlierIndexLists::HashOf(const VMVertexData& vd)
{
    const VMVertexData::ChannelBytes& indices = vd.channels[VMVertexData::INDEX_CHANNEL];
    const std::string_view bytes(reinterpret_cast<const char*>(indices.data()), indices.size());
    return std::hash<std::string_view> {}(bytes)
        ^ static_cast<std::size_t>(static_cast<uint32_t>(vd.indexCount));
}

} // namespace vx
