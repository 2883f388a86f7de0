// Building the name index from a tree whose records have been written.

#include "engine/model/file/name_index.h"

#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"

#include <unordered_set>

namespace Zuverida {
namespace {

using StandInLinks = std::unordered_map<const CItem2*, std::vector<const CItem2*>>;

/// Which items stand in for which at their levels of detail, among those that `isLoadable` takes.
template <typename IsLoadable>
StandInLinks FindStandInLinks(const CFolder& root, const IsLoadable& isLoadable)
{
    const std::vector<CItem2*> items = root.Items();
    std::unordered_map<int, const CItem2*> byId;
    for (const CItem2* item : items) {
        if (isLoadable(*item))
            byId.emplace(item->GetId(), item);
    }
    StandInLinks links;
    for (const CItem2* item : items) {
        if (item->lods.levels.empty() || !isLoadable(*item) || !item->IsPlayableUnit())
            continue;
        for (const int id : item->lods.GetOtherEmitterIds()) {
            if (const auto target = byId.find(id); target != byId.end())
                links[item].push_back(target->second);
        }
    }
    return links;
}

/// An item that only stands in for others is reached through them, and has no entry of its own.
std::unordered_set<const CItem2*> FindStandInsOnly(const StandInLinks& links)
{
    std::unordered_set<const CItem2*> standIns;
    for (const auto& [item, targets] : links)
        standIns.insert(targets.begin(), targets.end());
    std::erase_if(standIns, [&](const CItem2* item) { return links.contains(item); });
    return standIns;
}

class IndexBuilder {
public:
    IndexBuilder(const CFolder& root, const ItemPositions& writtenAt)
        : positions(writtenAt), links(FindStandInLinks(root, [this](const CItem2& item) { return IsLoadable(item); })),
          standInsOnly(FindStandInsOnly(links))
    {
    }

    /// `children` is any range of pointers to items.
    void FillFolder(FolderAT& entry, const CFolder& folder, const auto& children) const
    {
        entry.name = folder.name;
        entry.animated = folder.animated;
        entry.simultaneous = folder.simultaneous;
        entry.cameraId = folder.cameraId;
        for (const auto& child : children) {
            if (child->IsFolder())
                entry.children.push_back(MakeFolderEntry(static_cast<const CFolder&>(*child), entry));
            else if (HasOwnEntry(*child))
                entry.children.push_back(MakeEntryWithLinks(*child, entry));
        }
    }

private:
    /// Whether a host can play the item from its record.
    bool IsLoadable(const CItem2& item) const
    {
        return (item.IsParticleSystem() || item.IsGraphics()) && !IsEditorOnly(item) && positions.contains(&item);
    }

    bool HasOwnEntry(const CItem2& item) const { return IsLoadable(item) && !standInsOnly.contains(&item); }

    std::unique_ptr<FolderAT> MakeFolderEntry(const CFolder& folder, const FolderAT& parent) const
    {
        auto entry = std::make_unique<FolderAT>();
        entry->parent = &parent;
        entry->position = positions.at(&folder);
        FillFolder(*entry, folder, folder.Children());
        return entry;
    }

    std::unique_ptr<EmitterAT> MakeEntry(const CItem2& item, const FolderAT& parent) const
    {
        auto entry = std::make_unique<EmitterAT>();
        entry->name = item.name;
        entry->parent = &parent;
        entry->position = positions.at(&item);
        entry->kind = item.IsGraphics() ? static_cast<EntryKind>(item.GetGraphicsKind()) : EntryKind::Emitter;
        return entry;
    }

    std::unique_ptr<EmitterAT> MakeEntryWithLinks(const CItem2& item, const FolderAT& parent) const
    {
        auto entry = MakeEntry(item, parent);
        if (const auto found = links.find(&item); found != links.end()) {
            for (const CItem2* standIn : found->second)
                entry->linkedEntries.push_back(MakeEntry(*standIn, parent));
        }
        return entry;
    }

    const ItemPositions& positions;
    const StandInLinks links;
    const std::unordered_set<const CItem2*> standInsOnly;
};

}  // namespace

std::unordered_set<const CItem2*> FindStandInsOnly(const CFolder& root)
{
    const auto isLoadable = [](const CItem2& item) {
        return (item.IsParticleSystem() || item.IsGraphics()) && !IsEditorOnly(item);
    };
    return FindStandInsOnly(FindStandInLinks(root, isLoadable));
}

NameIndex NameIndex::Build(const CFolder& root, const std::vector<CItem2*>& topLevel, int rootPosition,
                           const ItemPositions& positions)
{
    NameIndex index;
    index.root->position = rootPosition;
    IndexBuilder(root, positions).FillFolder(*index.root, root, topLevel);
    return index;
}

}  // namespace Zuverida
