#pragma once

#include "engine/model/items/tree_path.h"

#include <functional>
#include <optional>

namespace Zuverida {

class CFolder;
class CItem2;
class CParticlesLib;

/// A place in the tree as the user sees it, where particle types hang below their emitters and parent types.
struct TreeNode {
    CItem2* item = nullptr;         ///< for a particle type, its emitter
    CParticlesLib* type = nullptr;  ///< null for an item

    /// An item's identifier or a type's key.
    int& Id() const;
    const std::string& Name() const;
    /// Nothing for a node at the top level.
    std::optional<TreeNode> Parent() const;

    bool operator==(const TreeNode&) const = default;
};

/// Every node below `root`, each before those below it.
std::vector<TreeNode> ListNodes(const CFolder& root);

/// The path of `node`. A node without an identifier is given `newId()`.
CTreePath BuildTreePath(const TreeNode& node, const std::function<int()>& newId);

/// The node that `path` names. One that was renamed or moved is found by its identifier, and the path is corrected.
std::optional<TreeNode> FindTreePath(const CFolder& root, CTreePath& path);

}  // namespace Zuverida
