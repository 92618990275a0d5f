#include "scene/ConversionGuard.h"

namespace vx {

ConversionGuard::ConversionGuard(std::set<const BaseNode*>& converting, const BaseNode* node)
    : converting_(converting)
    , node_(node)
    , added_(converting.insert(node).second)
{
}

ConversionGuard::~ConversionGuard()
{
    if (added_)
        converting_.erase(node_);
}

} // namespace vx
