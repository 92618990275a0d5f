#pragma once
// SharedStateList: the run's list of distinct render states, so that equal materials of different
// objects share one state. The run empties it at the end of its conversion.

#include "materials/StateBuckets.h"
#include "toolkit/VMRef.h"
#include "toolkit/VMRenderState.h"

#include <cstddef>
#include <unordered_set>

namespace vx {

class SharedStateList {
public:
    // The first state of the list, in insertion order, identical to state (AreIdenticalStates);
    // otherwise state is appended and returned. Null gives null. Only states that can be identical
    // (equal StateIdentityKey) are compared.
    VMRef<VMRenderState> FindOrAdd(VMRenderState* state);

    std::size_t Count() const { return list_.States().size(); }
    void Clear();

private:
    StateBuckets list_;
    // The states of the list. Each was appended because no earlier state was identical to it, and
    // the list only grows, so looking one up again finds the state itself: no comparison needed.
    std::unordered_set<const VMRenderState*> members_;
};

} // namespace vx
