#include "geometry/ModelStateIndex.h"

#include "design/Model.h"

namespace vx {

void ModelStateIndex::CatchUp(ModelEntry& entry, const ZR::Model& model)
{
    const uint32_t count = model.pairs.Count();
    const VMRenderState* first = count > 0 ? model.pairs[0].rs.Get() : nullptr;
    if (entry.scanned > count || (entry.scanned > 0 && entry.firstState != first)) {
        entry = ModelEntry {};
    }
    for (uint32_t i = entry.scanned; i < count; ++i) {
        VMRenderState* state = model.pairs[i].rs.Get();
        if (i == 0)
            entry.firstState = state;
        if (state && entry.seen.insert(state).second)
            entry.states.Add(state);
    }
    entry.scanned = count;
}

VMRenderState* ModelStateIndex::FindIdentical(const ZR::Model& model, const VMRenderState& state)
{
    ModelEntry& entry = models_[&model];
    CatchUp(entry, model);
    return entry.states.FindIdentical(state);
}

} // namespace vx
