#include "editor/tree/model/editing.h"

#include "editor/base/tee_file_mode.h"
#include "editor/document/document.h"
#include "editor/tree/icons/icon_pairs.h"
#include "editor/tree/model/nodes.h"
#include "engine/model/emitter/emitter_definition.h"

namespace Zuverida {
namespace {

bool SwapWithNextSibling(CParticlesDoc& document, const TreeNode& node)
{
    const UndoScope step(document);
    if (node.type)
        EmitterOf(node).SwapTypeBlocks(EmitterOf(node).IndexOf(*node.type));
    else
        node.item->GetParent()->SwapChildren(node.item->GetParent()->IndexOf(*node.item));
    document.UpdateViews();
    return true;
}

TreeNode ChooseSuccessor(const CFolder& root, const TreeNode& node)
{
    for (const TreeNode& sibling : {NextSibling(root, node), PreviousSibling(root, node)}) {
        if (sibling.item)
            return sibling;
    }
    return ParentOf(node);
}

}  // namespace

void Rename(CParticlesDoc& document, const TreeNode& node, std::string name)
{
    if (name == node.Name())
        return;
    const UndoScope step(document);
    (node.type ? node.type->name : node.item->name) = std::move(name);
    document.UpdateViews();
}

void ToggleMark(CParticlesDoc& document, CParticlesLib& type)
{
    ToggleFlag(document, type.enabled);
}

void ToggleAnimated(CParticlesDoc& document, CFolder& folder)
{
    ToggleFlag(document, folder.animated);
}

void ToggleSimultaneous(CParticlesDoc& document, CFolder& folder)
{
    ToggleFlag(document, folder.simultaneous);
}

bool CanMoveUp(const CParticlesDoc& document)
{
    return PreviousSibling(document.GetRootFolder(), document.GetSelection()).item;
}

bool CanMoveDown(const CParticlesDoc& document)
{
    return NextSibling(document.GetRootFolder(), document.GetSelection()).item;
}

bool MoveUp(CParticlesDoc& document)
{
    return CanMoveUp(document) &&
           SwapWithNextSibling(document, PreviousSibling(document.GetRootFolder(), document.GetSelection()));
}

bool MoveDown(CParticlesDoc& document)
{
    return CanMoveDown(document) && SwapWithNextSibling(document, document.GetSelection());
}

bool CanDeleteSelected(const CParticlesDoc& document)
{
    const TreeNode node = document.GetSelection();
    return node.item && (!IsTeeFileMode() || node.type);
}

bool DeleteSelected(CParticlesDoc& document)
{
    const TreeNode node = document.GetSelection();
    if (!CanDeleteSelected(document))
        return false;
    const UndoScope step(document);
    const TreeNode successor = ChooseSuccessor(document.GetRootFolder(), node);
    if (successor.item && !successor.type && successor == ParentOf(node))
        successor.item->expanded = false;

    // What is deleted lives until the views have let go of it.
    std::vector<std::unique_ptr<CParticlesLib>> types;
    std::shared_ptr<CItem2> item;
    if (node.type) {
        types = RemoveTypeBlock(*node.type);
    } else {
        CFolder& folder = *node.item->GetParent();
        item = folder.RemoveChild(folder.IndexOf(*node.item));
        CheckCustomIcons(document.File());
    }
    ShowResult(document, successor);
    return true;
}

std::vector<std::unique_ptr<CParticlesLib>> RemoveTypeBlock(const CParticlesLib& head)
{
    CParticleSystemLib& emitter = head.GetOwner();
    std::vector<std::unique_ptr<CParticlesLib>> block;
    for (const CParticlesLib* type : emitter.GetTypeBlock(emitter.IndexOf(head)))
        block.push_back(emitter.RemoveParticlesTypeAt(emitter.IndexOf(*type)));
    return block;
}

void ShowResult(CParticlesDoc& document, const TreeNode& node)
{
    OpenAncestors(node);
    document.SelectAfterEdit(node);
}

}  // namespace Zuverida
