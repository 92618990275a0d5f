#include "scene/SceneContext.h"

#include "materials/HostTextureSearchPlaces.h"

#include "base/UnitScale.h"
#include "host/Host.h"
#include "host/HostNode.h"

namespace vx {

SceneContext::SceneContext(Host& host, const RunOptions& options, RunReport& report)
    : host(host)
    , options(options)
    , report(report)
    , geometry(options, report, HostTextureSearchPlaces(host))
{
}

bool SceneContext::SetUnitScale(int hostUnitType)
{
    const UnitScale scale = LookUpUnitScale(hostUnitType);
    geometry.scaleFactor = scale.scaleFactor;
    unitScale = scale.unitScale;
    return scale.scaled;
}

void SceneContext::EmptyRunTables()
{
    geometry.Clear();
    objectSignatures.Clear();
}

AnimationContext SceneContext::AnimationContextFor(const HostNode& node)
{
    AnimationContext context(report);
    context.host = &host;
    context.scaleFactor = geometry.scaleFactor;
    context.objectName = node.GetName();
    return context;
}

} // namespace vx
