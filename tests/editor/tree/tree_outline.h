#pragma once

#include "editor/document/document.h"
#include "editor/tree/model/nodes.h"

#include <algorithm>
#include <stdexcept>

namespace Zuverida {

/// The names below `parent`, as in "Folder(Emitter(Sparks Smoke)) Wind".
inline std::string Outline(const CFolder& root, const TreeNode& parent = {})
{
    std::string text;
    for (const TreeNode& child : ChildrenOf(root, parent)) {
        const std::string inside = Outline(root, child);
        text += (text.empty() ? "" : " ") + child.Name() + (inside.empty() ? "" : "(" + inside + ")");
    }
    return text;
}

/// The topmost node of that name; the root for no name.
inline TreeNode Named(const CParticlesDoc& document, std::string_view name)
{
    const std::vector<TreeNode> rows = ListRows(document.GetRootFolder());
    const auto found = std::ranges::find(rows, name, &TreeNode::Name);
    if (found == rows.end() && !name.empty())
        throw std::runtime_error("no node is named " + std::string(name));
    return name.empty() ? TreeNode{} : *found;
}

}  // namespace Zuverida
