#include "scene/MyInstanceNode.h"

#include "scene/ConversionGuard.h"
#include "scene/MyGeomNode.h"
#include "scene/SceneTexts.h"

#include "scene/SceneContext.h"

#include "host/HostNode.h"

#include <string>

namespace vx {

void MyInstanceNode::Convert(ZR::CompositeObject* target, bool, const HostMatrix3& parent)
{
    SceneContext& context = Context();
    if (!GetHostNode())
        return;
    const auto entry = context.referencedNodes.find(referenceNode_);
    if (entry == context.referencedNodes.end())
        return;
    auto* templateNode = dynamic_cast<MyGeomNode*>(entry->second);
    if (!templateNode)
        return;
    if (context.converting.count(templateNode) != 0) {
        context.report.WriteLogLine(
            (std::string(kLogReferencedNodeFailed) + templateNode->GetName()).c_str());
        return;
    }
    context.TickNodeProgress();
    // The instance's place in target's frame: its world transform relative to the frame's.
    const HostMatrix3 transform = GetHostNode()->GetNodeTM(0) * Inverse(parent);
    templateNode->ConvertWithTransform(target, false, transform, *this);
}

} // namespace vx
