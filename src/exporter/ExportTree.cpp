#include "exporter/ExportTree.h"

#include "scene/MyGroupNode.h"
#include "scene/SceneContext.h"

#include <utility>

namespace vx {

ExportTree::ExportTree(MyGroupNode* root)
    : root_(root)
{
    if (root_)
        root_->Retain();
}

ExportTree::ExportTree(ExportTree&& other) noexcept
    : root_(std::exchange(other.root_, nullptr))
{
}

ExportTree& ExportTree::operator=(ExportTree&& other) noexcept
{
    if (this != &other) {
        Release();
        root_ = std::exchange(other.root_, nullptr);
    }
    return *this;
}

ExportTree::~ExportTree()
{
    Release();
}

int32_t ExportTree::CountNodes() const
{
    return root_ ? vx::CountNodes(root_) : 1;
}

void ExportTree::Release()
{
    if (!root_)
        return;
    root_->Context().referencedNodes.clear();
    std::exchange(root_, nullptr)->Release();
}

ExportTree BuildExportTree(SceneContext& context, HostNode* hostRoot)
{
    ExportTree tree(new MyGroupNode(context));
    if (hostRoot)
        tree.Root()->Build(hostRoot);
    return tree;
}

} // namespace vx
