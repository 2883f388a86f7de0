#include "editor/tree/model/creation.h"

#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/base/tee_file_mode.h"
#include "editor/content/new_items.h"
#include "editor/document/document.h"
#include "editor/tree/icons/icon_pairs.h"
#include "editor/tree/model/editing.h"
#include "editor/tree/model/identifiers.h"
#include "editor/tree/model/limits.h"
#include "editor/tree/model/nodes.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/item_factory.h"

namespace Zuverida {
namespace {

/// By `ItemKind`.
constexpr const char* kNameKeys[] = {"Particle system", "New folder", "Obstacle",  "Wind",      "Camera",
                                     "Picture_Name",    "Video_Name", "Text_Name", "Model_Name"};
static_assert(std::size(kNameKeys) == static_cast<std::size_t>(ItemKind::Last) + 1);

constexpr int kCollapsedGraph = 0;

TreeNode GetTarget(const CParticlesDoc& document, Placement placement)
{
    return placement == Placement::Inside ? document.GetSelection() : ParentOf(document.GetSelection());
}

void CollapseFactorGraphs(CParticleSystemLib& emitter)
{
    for (int number = static_cast<int>(EmitterParam::Life); number < CParticleSystemLib::kParamCount; ++number)
        emitter.GetParamOrShape(number)->graphSize = kCollapsedGraph;
}

void GiveDefaults(CItem2& item, CDoruvFileEditor& file)
{
    if (item.IsFolder()) {
        item.meta = file.metaTemplates.folder;
    } else if (item.IsCamera()) {
        item.SetId(NewItemId(file.Root()));
    } else if (item.IsParticleSystem()) {
        item.meta = file.metaTemplates.emitter;
        item.iconIndex = AddIconPair(file.icons);
        if (!GetEditorOptions().uniteDiagrams)
            CollapseFactorGraphs(static_cast<CParticleSystemLib&>(item));
    }
}

}  // namespace

bool CanCreateItem(const CParticlesDoc& document, Placement placement)
{
    return !IsTeeFileMode() && IsFolderItem(GetTarget(document, placement));
}

bool CreateItem(CParticlesDoc& document, ItemKind kind, Placement placement)
{
    if (!CanCreateItem(document, placement))
        return false;
    const TreeNode parent = GetTarget(document, placement);
    const std::shared_ptr<CItem2> item = kind == ItemKind::Emitter ? CreateEmitter() : ObjectFactory().CreateItem(kind);
    if (!CheckRoomForItem(parent, *item))
        return false;

    const UndoScope step(document);
    CFolder& root = document.GetRootFolder();
    item->SetName(MakeUniqueChildName(root, parent, ToUtf8(Text(kNameKeys[static_cast<int>(kind)]))));
    GiveDefaults(*item, document.File());
    FolderOf(root, parent).InsertChild(item);
    ShowResult(document, {item.get()});
    return true;
}

bool CanCreateParticles(const CParticlesDoc& document, Placement placement)
{
    return HoldsParticleTypes(GetTarget(document, placement));
}

bool CreateParticles(CParticlesDoc& document, Placement placement)
{
    const TreeNode parent = GetTarget(document, placement);
    if (!CanCreateParticles(document, placement) || !CheckRoomForTypes(parent, 1))
        return false;

    const UndoScope step(document);
    const CFolder& root = document.GetRootFolder();
    const std::string name = MakeUniqueChildName(root, parent, ToUtf8(Text("Ziridiriv")));
    CParticlesLib& type = *CreateParticlesType(EmitterOf(parent));
    type.name = name;
    type.parentKey = GetKeyForChildren(root, parent);
    type.key = NewItemId(root);
    type.metaList = document.File().metaTemplates.particlesType;
    ShowResult(document, {parent.item, &type});
    return true;
}

}  // namespace Zuverida
