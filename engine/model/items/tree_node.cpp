#include "engine/model/items/tree_node.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"

#include <algorithm>

namespace Zuverida {
namespace {

std::vector<std::string> AncestorNames(const TreeNode& node)
{
    std::vector<std::string> names;
    for (auto ancestor = node.Parent(); ancestor; ancestor = ancestor->Parent())
        names.insert(names.begin(), ancestor->Name());
    return names;
}

}  // namespace

int& TreeNode::Id() const
{
    return type ? type->key : item->identifier;
}

const std::string& TreeNode::Name() const
{
    return type ? type->name : item->name;
}

std::optional<TreeNode> TreeNode::Parent() const
{
    if (type)
        return TreeNode{item, type->GetParentParticles()};
    CFolder* folder = item->GetParent();
    if (!folder || !folder->GetParent())
        return std::nullopt;
    return TreeNode{folder};
}

std::vector<TreeNode> ListNodes(const CFolder& root)
{
    std::vector<TreeNode> nodes;
    for (CItem2* item : root.Items()) {
        nodes.push_back({item});
        if (item->IsParticleSystem()) {
            for (const auto& type : static_cast<CParticleSystemLib*>(item)->GetParticlesTypes())
                nodes.push_back({item, type.get()});
        }
    }
    return nodes;
}

CTreePath BuildTreePath(const TreeNode& node, const std::function<int()>& newId)
{
    if (node.Id() == 0)
        node.Id() = newId();
    return {node.Id(), CTreePath::kNoSlot, node.Name(), AncestorNames(node)};
}

std::optional<TreeNode> FindTreePath(const CFolder& root, CTreePath& path)
{
    std::vector<TreeNode> nodes = ListNodes(root);
    std::erase_if(nodes, [&](const TreeNode& node) { return node.Id() != path.id; });
    if (path.id == 0 || nodes.empty())
        return std::nullopt;

    const auto exact = std::ranges::find_if(
        nodes, [&](const TreeNode& node) { return node.Name() == path.name && AncestorNames(node) == path.ancestors; });
    if (exact != nodes.end())
        return *exact;
    path.name = nodes.front().Name();
    path.ancestors = AncestorNames(nodes.front());
    return nodes.front();
}

}  // namespace Zuverida
