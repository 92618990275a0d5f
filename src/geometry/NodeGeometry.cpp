#include "geometry/NodeGeometry.h"

#include "geometry/GeometryConvertor.h"

namespace vx {

void ConvertNodeGeometry(GeometryContext& context, HostNode& node, Array<GeometryPair>& destination)
{
    GeometryConvertor convertor(context);
    if (!convertor.Convert(node))
        return;
    for (const GeometryPair& pair : convertor.Parts())
        destination.Append(pair);
}

} // namespace vx
