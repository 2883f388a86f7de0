#pragma once

// The effect tree as the project tree shows it. A `TreeNode` without an item stands for the root.

#include "engine/model/items/tree_node.h"

#include <string>
#include <vector>

namespace Zuverida {

class CParticleSystemLib;

/// A gap among the children of `parent`: in front of `before`, or at the end when that is no node.
struct Destination {
    TreeNode parent;
    TreeNode before;

    bool operator==(const Destination&) const = default;
};

inline TreeNode ParentOf(const TreeNode& node)
{
    return node.item ? node.Parent().value_or(TreeNode{}) : TreeNode{};
}

/// True for the root too.
bool IsFolderItem(const TreeNode& node);
bool IsParticleSystemItem(const TreeNode& node);
/// A folder that plays its emitters as one.
bool IsEmitterGroup(const TreeNode& node);
/// An emitter or a particle type.
bool HoldsParticleTypes(const TreeNode& node);

/// `node` must be a folder or the root.
CFolder& FolderOf(CFolder& root, const TreeNode& node);
/// `node` must hold particle types.
CParticleSystemLib& EmitterOf(const TreeNode& node);

std::vector<TreeNode> ChildrenOf(const CFolder& root, const TreeNode& node);
/// No node at either end.
TreeNode NextSibling(const CFolder& root, const TreeNode& node);
TreeNode PreviousSibling(const CFolder& root, const TreeNode& node);
/// Every node, from the top of the fully opened tree to its bottom.
std::vector<TreeNode> ListRows(const CFolder& root);
/// Whether `node` is `top` or lies below it.
bool IsWithin(const TreeNode& node, const TreeNode& top);

/// Marks every item above `node` as open.
void OpenAncestors(const TreeNode& node);

/// `name`, or else the first of `name`2, `name`3 and so on that no child of `parent` bears.
std::string MakeUniqueChildName(const CFolder& root, const TreeNode& parent, const std::string& name);

/// Whether the node can have levels of detail.
bool CanEditLod(const TreeNode& node);
/// Whether the node can stand in for `selected` at one of its levels of detail.
bool IsNodeItemReady(const TreeNode& node, const TreeNode& selected);
/// Whether the node plays as an effect of its own that can be recorded.
bool CanExport(const TreeNode& node);

enum class ItemState {
    Flat,
    Spatial,
    Forced  ///< a flat emitter that runs in 3D all the same, by its own switch or by its group
};

ItemState GetItemState(const TreeNode& node);

}  // namespace Zuverida
