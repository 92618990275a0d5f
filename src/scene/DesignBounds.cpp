#include "scene/DesignBounds.h"

#include "design/NoName.h"

#include "design/Bounds.h"
#include "design/CompositeObject.h"
#include "scene/SceneContext.h"

#include <string>
namespace vx {

void ComputeCompositeBounds(SceneContext& context, ZR::CompositeObject& object)
{
    ZR::ComputeBounds(object, [&context](const ZR::CompositeObject& rejected, const char* reason) {
        if (!context.rejectedBoxes.insert(&rejected).second)
            return;
        const char* name = rejected.name.IsEmpty() ? kTextNoName : rejected.name.c_str();
        std::string line = std::string("Bounding box of object \"") + name + "\": " + reason;
        context.report.WriteLogLine(line.c_str());
    });
}

} // namespace vx
