#pragma once
// ConversionGuard: keeps a node in the run's set of nodes whose conversion is in progress
// (SceneContext::converting) for the guard's life. A geometry or group node is in the set while it
// converts itself (and so its subtree); an instance node whose template is in the set would convert
// the template inside itself without end, so it converts nothing instead.

#include <set>

namespace vx {

class BaseNode;

class ConversionGuard {
public:
    // Adds node to converting for the guard's life. A node already in the set stays in it until its
    // outermost guard ends.
    ConversionGuard(std::set<const BaseNode*>& converting, const BaseNode* node);
    ~ConversionGuard();
    ConversionGuard(const ConversionGuard&) = delete;
    ConversionGuard& operator=(const ConversionGuard&) = delete;

private:
    std::set<const BaseNode*>& converting_;
    const BaseNode* node_;
    bool added_;
};

} // namespace vx
