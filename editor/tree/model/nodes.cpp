#include "editor/tree/model/nodes.h"

#include "editor/base/tee_file_mode.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/physics_items.h"

#include <algorithm>
#include <unordered_set>

namespace Zuverida {
namespace {

TreeNode SiblingAt(const CFolder& root, const TreeNode& node, int offset)
{
    const std::vector<TreeNode> siblings = ChildrenOf(root, ParentOf(node));
    const auto found = std::ranges::find(siblings, node);
    const auto index = found - siblings.begin() + offset;
    return found != siblings.end() && index >= 0 && index < std::ssize(siblings) ? siblings[index] : TreeNode{};
}

void AppendRows(const CFolder& root, const TreeNode& parent, std::vector<TreeNode>& rows)
{
    for (const TreeNode& child : ChildrenOf(root, parent)) {
        rows.push_back(child);
        AppendRows(root, child, rows);
    }
}

bool IsIn3dGroup(TreeNode node)
{
    for (; node.item; node = ParentOf(node)) {
        if (IsEmitterGroup(node) && static_cast<const CFolder*>(node.item)->HasPlayableEmitters())
            return true;
    }
    return false;
}

}  // namespace

bool IsFolderItem(const TreeNode& node)
{
    return !node.item || node.item->IsFolder();
}

bool IsParticleSystemItem(const TreeNode& node)
{
    return HoldsParticleTypes(node) && !node.type;
}

bool IsEmitterGroup(const TreeNode& node)
{
    return node.item && node.item->IsFolder() && static_cast<const CFolder*>(node.item)->animated;
}

bool HoldsParticleTypes(const TreeNode& node)
{
    return node.item && node.item->IsParticleSystem();
}

CFolder& FolderOf(CFolder& root, const TreeNode& node)
{
    return node.item ? static_cast<CFolder&>(*node.item) : root;
}

CParticleSystemLib& EmitterOf(const TreeNode& node)
{
    return static_cast<CParticleSystemLib&>(*node.item);
}

std::vector<TreeNode> ChildrenOf(const CFolder& root, const TreeNode& node)
{
    std::vector<TreeNode> children;
    if (IsFolderItem(node)) {
        for (const auto& child : (node.item ? static_cast<const CFolder&>(*node.item) : root).Children())
            children.push_back({child.get()});
    } else if (HoldsParticleTypes(node)) {
        // Types that descend from themselves hang below no root type, so a walk from the emitter always ends.
        for (const auto& type : EmitterOf(node).GetParticlesTypes()) {
            if (node.type ? type->IsChildOf(*node.type) : !type->GetParentParticles())
                children.push_back({node.item, type.get()});
        }
    }
    return children;
}

TreeNode NextSibling(const CFolder& root, const TreeNode& node)
{
    return SiblingAt(root, node, 1);
}

TreeNode PreviousSibling(const CFolder& root, const TreeNode& node)
{
    return SiblingAt(root, node, -1);
}

std::vector<TreeNode> ListRows(const CFolder& root)
{
    std::vector<TreeNode> rows;
    AppendRows(root, {}, rows);
    return rows;
}

bool IsWithin(const TreeNode& node, const TreeNode& top)
{
    if (top.type)
        return node.type && (node.type == top.type || node.type->IsDescendantOf(*top.type));
    for (const CItem* item = node.item; item; item = item->GetParent()) {
        if (item == top.item)
            return true;
    }
    return false;
}

void OpenAncestors(const TreeNode& node)
{
    for (TreeNode above = node.type ? TreeNode{node.item} : ParentOf(node); above.item; above = ParentOf(above))
        above.item->expanded = true;
}

std::string MakeUniqueChildName(const CFolder& root, const TreeNode& parent, const std::string& name)
{
    std::unordered_set<std::string_view> taken;
    for (const TreeNode& child : ChildrenOf(root, parent))
        taken.insert(child.Name());
    std::string candidate = name;
    for (int number = 2; taken.contains(candidate); ++number)
        candidate = name + std::to_string(number);
    return candidate;
}

bool CanEditLod(const TreeNode& node)
{
    return node.item && !node.type && node.item->IsPlayableUnit();
}

bool IsNodeItemReady(const TreeNode& node, const TreeNode& selected)
{
    return node.item && !node.type && node != selected && node.item->IsItem3d();
}

bool CanExport(const TreeNode& node)
{
    if (IsTeeFileMode())
        return false;
    return IsEmitterGroup(node) || (IsParticleSystemItem(node) && EmitterOf(node).speed > 0);
}

ItemState GetItemState(const TreeNode& node)
{
    const auto spatialIf = [](bool is3d) { return is3d ? ItemState::Spatial : ItemState::Flat; };
    if (const auto* obstacle = dynamic_cast<const CObstacle*>(node.item))
        return spatialIf(obstacle->is3d);
    if (const auto* wind = dynamic_cast<const CWind*>(node.item))
        return spatialIf(wind->is3d);
    if (!HoldsParticleTypes(node))
        return spatialIf(IsIn3dGroup(node));
    if (EmitterOf(node).Is3d(false))
        return ItemState::Spatial;
    return EmitterOf(node).forced3d || IsIn3dGroup({node.item}) ? ItemState::Forced : ItemState::Flat;
}

}  // namespace Zuverida
