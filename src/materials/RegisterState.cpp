#include "materials/ConvertMaterial.h"

#include "materials/MaterialContext.h"

#include <string>

namespace vx {

namespace {

std::string NameOf(const VMRenderState& state)
{
    return state.name.c_str();
}

} // namespace

VMRef<VMRenderState> RegisterState(
    MaterialContext& context, const HostMaterial* material, VMRenderState* state)
{
    MaterialTable& table = context.materials;
    if (state) {
        if (VMRenderState* earlier = table.states.FindIdentical(*state)) {
            if (NameOf(*state) != NameOf(*earlier)) {
                context.report.Report(MessageKind::Information,
                    std::string("Identical materials have different names: ") + NameOf(*state) + ", "
                        + NameOf(*earlier));
            }
            state = earlier;
        } else {
            std::vector<VMRenderState*>& named = table.byName[NameOf(*state)];
            if (!named.empty())
                context.report.Report(MessageKind::Warning,
                    std::string("Different materials have the same name: ") + NameOf(*state));
            named.push_back(state);
            table.states.Add(state);
        }
    }
    if (material) {
        if (table.byMaterial.Find(material) == nullptr && state)
            ++table.materialCount;
        table.byMaterial.Set(material, state);
    }
    return VMRef<VMRenderState>(state);
}

} // namespace vx
