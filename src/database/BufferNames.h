#pragma once
// The names of a model's buffer files, and the lookups that keep them apart: a pair whose index
// list equals an earlier pair's shares that pair's index buffer, and two contents with one CRC get
// distinct names.

#include "design/Model.h"
#include "toolkit/VMVertexData.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vx {

// Buffer file names: CRC-32 of channels 1-15 (vertex) or channel 0 (index), printed "0x%08X", as
// "<crc>.vtx" / "<crc>.idx" in single-object mode and "<n><8 hex digits>.vtx" / "0x<crc>_<n>.idx"
// otherwise.
std::string VertexFileName(const VMVertexData& vd, long n, bool singleObjectActive);
std::string IndexFileName(const VMVertexData& vd, long n, bool singleObjectActive);

// Whether vd has an index list.
bool HasIndexList(const VMVertexData& vd);

// The earlier pairs of a model by the name of one of their buffer files (the index file or the
// vertex file): for each name the first pair holding it and whether the pairs holding it differ in
// content. Pairs are added in list order once their name is final, so a lookup for pair i sees the
// pairs 0 .. i-1 as a scan of the list would.
class EarlierNames {
public:
    // index: the names are index file names (else vertex file names).
    explicit EarlierNames(bool index)
        : index_(index)
    {
    }

    // Records pair of the model under its current file name; a pair without vertex data or name
    // is left out (it can never clash).
    void Add(const ZR::ModelPair& pair);
    // Whether a recorded pair named name holds content other than mine. Equal content being an
    // equivalence, that is: the pairs of that name differ among themselves, or their one content
    // differs from mine.
    bool Clashes(const std::string& name, const VMVertexData& mine) const;

private:
    struct Entry {
        const VMVertexData* first;
        bool mixed;
    };

    bool SameContent(const VMVertexData& a, const VMVertexData& b) const;

    bool index_;
    std::unordered_map<std::string, Entry> names_;
};

// name, made distinct when an earlier pair of the model (recorded in earlier) has a buffer of that
// name with other content (two contents with one CRC): "-1", "-2", ... goes before the extension.
std::string DistinctName(const EarlierNames& earlier, const VMVertexData& mine, const std::string& name);

// The earlier pairs of a model by index list: the first pair, in list order, whose index list
// equals a given one.
class EarlierIndexLists {
public:
    // The first recorded pair whose index list equals vd's, or -1.
    int64_t FindFirst(const ZR::Model& model, const VMVertexData& vd) const;
    // Records pair j (which has vertex data); pairs are added in list order.
    void Add(uint32_t j, const VMVertexData& vd) { pairs_[HashOf(vd)].push_back(j); }

private:
    static std::size_t HashOf(const VMVertexData& vd);

    std::unordered_map<std::size_t, std::vector<uint32_t>> pairs_;
};

} // namespace vx
