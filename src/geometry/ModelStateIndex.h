#pragma once
// ModelStateIndex: the distinct render states of each model's pairs, in the order they first
// appear, kept for the run so that finding a pair whose state is identical to a new one does not
// walk every pair of a large model.

#include "materials/StateBuckets.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace ZR {
struct Model;
}

namespace vx {

class VMRenderState;

class ModelStateIndex {
public:
    // The render state of the first pair of model whose state is identical to state, or null. Pairs
    // added to model since the last call (by anyone) are taken into account.
    VMRenderState* FindIdentical(const ZR::Model& model, const VMRenderState& state);

    void Clear() { models_.clear(); }

private:
    struct ModelEntry {
        // How many pairs have been looked at, and the state of the first pair then (a model that
        // shrank or changed its first pair is read again from the start).
        uint32_t scanned = 0;
        const VMRenderState* firstState = nullptr;
        StateBuckets states;
        std::unordered_set<const VMRenderState*> seen;
    };

    static void CatchUp(ModelEntry& entry, const ZR::Model& model);

    std::unordered_map<const ZR::Model*, ModelEntry> models_;
};

} // namespace vx
