#pragma once
// SharedVertexDataList: the run's list of distinct vertex data, so that equal geometry of different
// objects is stored once. The run empties it at the end of its conversion.

#include "toolkit/VMRef.h"
#include "toolkit/VMVertexData.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vx {

class SharedVertexDataList {
public:
    // The first vertex data of the list, in insertion order, for which SameVertexData holds with
    // vertexData; otherwise vertexData is appended and returned. Null gives null. Only candidates
    // with an equal VertexDataKey and a first position in a neighbouring grid cell are compared.
    VMRef<VMVertexData> FindOrAdd(VMVertexData* vertexData);

    std::size_t Count() const { return entries_.size(); }
    void Clear();

private:
    std::vector<VMRef<VMVertexData>> entries_;
    // Indexes into entries_, keyed by VertexDataKey and the grid cell of the first position.
    std::unordered_map<uint64_t, std::vector<std::size_t>> buckets_;
};

} // namespace vx
