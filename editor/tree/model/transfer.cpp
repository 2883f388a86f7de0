#include "editor/tree/model/transfer.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/document/document.h"
#include "editor/tree/icons/icon_pairs.h"
#include "editor/tree/model/editing.h"
#include "editor/tree/model/identifiers.h"
#include "editor/tree/model/limits.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/item_factory.h"

namespace Zuverida {
namespace {

bool CanHold(const TreeNode& parent, const TreeNode& node)
{
    return node.item && (node.type ? HoldsParticleTypes(parent) : IsFolderItem(parent));
}

bool CheckRoom(const TreeNode& parent, const TreeNode& node)
{
    if (!node.type)
        return CheckRoomForItem(parent, *node.item);
    return CheckRoomForTypes(parent, EmitterOf(node).CountTypeBlock(EmitterOf(node).IndexOf(*node.type)));
}

std::shared_ptr<CItem2> CopyItem(CDoruvFileEditor& file, CItem2& item)
{
    std::shared_ptr<CItem2> copy = ObjectFactory().CreateItem(item.Kind());
    CopyThroughMemory(*copy, item, file.MakeContext());
    return copy;
}

/// Moves a type and its descendants to a new emitter in `carrier`, apart from their former siblings.
TreeNode CarryTypes(CParticlesLib& head, CFolder& carrier)
{
    const auto emitter = std::make_shared<CParticleSystemLib>();
    carrier.InsertChild(emitter);
    for (auto& type : RemoveTypeBlock(head))
        emitter->AddParticlesType(std::move(type));
    head.parentKey = 0;
    return {emitter.get(), &head};
}

/// Puts a copy of `node`, and nothing else, into `carrier`.
TreeNode CarryCopy(CDoruvFileEditor& file, const TreeNode& node, CFolder& carrier)
{
    const std::shared_ptr<CItem2> copy = CopyItem(file, *node.item);
    if (!node.type)
        return {&carrier.InsertChild(copy)};
    return CarryTypes(*EmitterOf({copy.get()}).GetParticlesType(EmitterOf(node).IndexOf(*node.type)), carrier);
}

/// Where in the emitter's list the types go, which decides their place among their siblings.
int GetTypeIndex(const Destination& destination)
{
    const CParticleSystemLib& emitter = EmitterOf(destination.parent);
    if (destination.before.type)
        return emitter.IndexOf(*destination.before.type);
    if (destination.parent.type)
        return emitter.IndexOf(*emitter.GetTypeBlock(emitter.IndexOf(*destination.parent.type)).back()) + 1;
    return emitter.GetParticlesTypeCount();
}

/// Takes `node` out of the folder or emitter that has it, and answers what it is at the destination.
TreeNode Deliver(CFolder& root, const TreeNode& node, const Destination& destination)
{
    if (!node.type) {
        CFolder& from = *node.item->GetParent();
        std::shared_ptr<CItem2> item = from.RemoveChild(from.IndexOf(*node.item));
        CFolder& to = FolderOf(root, destination.parent);
        to.InsertChild(std::move(item),
                       destination.before.item ? to.IndexOf(*destination.before.item) : CFolder::kAtEnd);
        return node;
    }
    const int parentKey = GetKeyForChildren(root, destination.parent);
    auto block = RemoveTypeBlock(*node.type);
    int index = GetTypeIndex(destination);
    for (auto& type : block)
        EmitterOf(destination.parent).AddParticlesType(std::move(type), index++);
    node.type->parentKey = parentKey;
    return {destination.parent.item, node.type};
}

bool CopyAs(CParticlesDoc& document, const Destination& destination, std::string name)
{
    const TreeNode node = document.GetSelection();
    if (!CanHold(destination.parent, node) || !CheckRoom(destination.parent, node))
        return false;

    const UndoScope step(document);
    CFolder& root = document.GetRootFolder();
    CFolder carrier;
    const TreeNode copy = CarryCopy(document.File(), node, carrier);
    (copy.type ? copy.type->name : copy.item->name) = std::move(name);
    RenumberClashingIds(carrier, root, root);
    const TreeNode arrived = Deliver(root, copy, destination);
    CheckCustomIcons(document.File());
    ShowResult(document, arrived);
    return true;
}

void ExplainDraggingOnce()
{
    Settings settings;
    if (settings.value("DragDrop").toInt() != 0)
        return;
    settings.setValue("DragDrop", 1);
    GetPrompts().ShowInformation(Text("DragDropTitle"), Text("DragDropInfo1") + "\n" + Text("DragDropInfo2"));
}

}  // namespace

bool Duplicate(CParticlesDoc& document)
{
    const CFolder& root = document.GetRootFolder();
    const TreeNode node = document.GetSelection();
    return CanDeleteSelected(document) && CopyAs(document, {ParentOf(node), NextSibling(root, node)},
                                                 MakeUniqueChildName(root, ParentOf(node), node.Name()));
}

bool CopySelected(CParticlesDoc& document, const Destination& destination)
{
    return document.GetSelectedObject() && CopyAs(document, destination, document.GetSelection().Name());
}

bool MoveSelected(CParticlesDoc& document, const Destination& destination)
{
    TreeNode node = document.GetSelection();
    if (!CanHold(destination.parent, node) || IsWithin(destination.parent, node) || destination.before == node)
        return false;
    const bool staysInEmitter = node.type && node.item == destination.parent.item;
    if (!staysInEmitter && !CheckRoom(destination.parent, node))
        return false;

    const UndoScope step(document);
    CFolder& root = document.GetRootFolder();
    CFolder carrier;
    if (node.type && !staysInEmitter) {
        // Old files repeat keys from emitter to emitter; within one they must differ.
        node = CarryTypes(*node.type, carrier);
        RenumberClashingIds(carrier, *destination.parent.item, root);
    }
    ShowResult(document, Deliver(root, node, destination));
    return true;
}

bool NodeDrop::CanDrop() const
{
    const bool suits = dragged.type ? HoldsParticleTypes(target) : !target.type;
    return dragged.item && target != dragged && suits && (copy || !IsWithin(target, dragged));
}

bool NodeDrop::GoesInside() const
{
    if (dragged.type)
        return insideKey || IsParticleSystemItem(target);
    return insideKey && IsFolderItem(target);
}

Destination NodeDrop::GetDestination(const CFolder& root) const
{
    if (!target.item || GoesInside())
        return {target, {}};
    return {ParentOf(target), fromAbove != copy ? NextSibling(root, target) : target};
}

bool Drop(CParticlesDoc& document, const NodeDrop& drop)
{
    if (!drop.CanDrop())
        return false;
    ExplainDraggingOnce();
    const Destination destination = drop.GetDestination(document.GetRootFolder());
    return drop.copy ? CopySelected(document, destination) : MoveSelected(document, destination);
}

}  // namespace Zuverida
