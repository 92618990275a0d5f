#include "materials/SharedStateList.h"

namespace vx {

VMRef<VMRenderState> SharedStateList::FindOrAdd(VMRenderState* state)
{
    if (!state)
        return {};
    if (members_.count(state) != 0)
        return VMRef<VMRenderState>(state);
    if (VMRenderState* found = list_.FindIdentical(*state))
        return VMRef<VMRenderState>(found);
    list_.Add(state);
    members_.insert(state);
    return VMRef<VMRenderState>(state);
}

void SharedStateList::Clear()
{
    list_.Clear();
    members_.clear();
}

} // namespace vx
