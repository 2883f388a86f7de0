#include "engine/model/items/folder.h"

#include "engine/base/archive.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/item_factory.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kFolderVersion = 4;

constexpr int kPlainFolderImage = 0;
constexpr int kAnimatedFolderImage = 2;

}  // namespace

CFolder::CFolder()
{
    pictureScheme = kCurrentPictureScheme;
}

CFolder::~CFolder()
{
    // Those that live on elsewhere must not point back here.
    RemoveChildren();
}

int CFolder::GetImageIndex() const
{
    if (!animated)
        return kPlainFolderImage;
    return iconIndex == kNoIcon ? kAnimatedFolderImage : iconIndex;
}

bool CFolder::IsPlayableUnit() const
{
    const auto hasTypes = [](const CParticleSystemLib* emitter) { return emitter->GetParticlesTypeCount() > 0; };
    return animated && HasPlayableEmitters() && std::ranges::any_of(Emitters(), hasTypes) &&
           std::ranges::none_of(Items(), &CItem::IsGraphics);
}

bool CFolder::HasPlayableEmitters() const
{
    return std::ranges::any_of(children, [](const std::shared_ptr<CItem2>& child) {
        if (child->IsFolder())
            return static_cast<const CFolder&>(*child).HasPlayableEmitters();
        return child->IsParticleSystem() && child->IsItem3d();
    });
}

int CFolder::IndexOf(const CItem& item) const
{
    const auto found = std::ranges::find_if(children, [&](const auto& child) { return child.get() == &item; });
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

CItem2& CFolder::InsertChild(std::shared_ptr<CItem2> item, int index)
{
    item->parent = this;
    const auto place = index >= 0 && index < GetChildCount() ? children.begin() + index : children.end();
    return **children.insert(place, std::move(item));
}

std::shared_ptr<CItem2> CFolder::RemoveChild(int index)
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    std::shared_ptr<CItem2> child = std::move(children[index]);
    children.erase(children.begin() + index);
    child->parent = nullptr;
    return child;
}

std::vector<std::shared_ptr<CItem2>> CFolder::RemoveChildren()
{
    for (const auto& child : children)
        child->parent = nullptr;
    return std::exchange(children, {});
}

void CFolder::DeleteChildren()
{
    ResetDerived();
    ResetPlacement();
    RemoveChildren();
}

void CFolder::SwapChildren(int index)
{
    if (index >= 0 && index < GetChildCount() - 1)
        std::swap(children[index], children[index + 1]);
}

std::vector<CItem2*> CFolder::Items() const
{
    std::vector<CItem2*> items;
    AppendItems(items);
    return items;
}

void CFolder::AppendItems(std::vector<CItem2*>& items) const
{
    for (const auto& child : children) {
        items.push_back(child.get());
        if (child->IsFolder())
            static_cast<const CFolder&>(*child).AppendItems(items);
    }
}

std::vector<CParticleSystemLib*> CFolder::Emitters() const
{
    std::vector<CParticleSystemLib*> emitters;
    for (CItem2* item : Items()) {
        if (item->IsParticleSystem())
            emitters.push_back(static_cast<CParticleSystemLib*>(item));
    }
    return emitters;
}

CItem2* CFolder::FindById(int id) const
{
    const std::vector<CItem2*> items = Items();
    const auto found = std::ranges::find(items, id, &CItem::GetId);
    return found == items.end() ? nullptr : *found;
}

void CFolder::Serialize(Archive& archive)
{
    if (archive.IsLoading()) {
        Read(archive);
        return;
    }
    std::vector<CItem2*> items;
    for (const auto& child : children)
        items.push_back(child.get());
    WriteWithChildren(archive, items);
}

void CFolder::WriteWithChildren(Archive& archive, std::span<CItem2* const> items)
{
    const auto nesting = archive.Nest();
    ItemRecord::Serialize(archive);
    archive.Write(kFolderMarker);
    archive.Version(kFolderVersion);
    SerializeScene(archive);
    SerializeModelFiles(archive);
    archive.Transfer(animated, simultaneous);

    const auto isWritten = [&](const CItem2* item) { return archive.context.keepAllGraphics || !IsEditorOnly(*item); };
    archive.TransferCount(static_cast<std::size_t>(std::ranges::count_if(items, isWritten)));
    for (CItem2* item : items) {
        if (!isWritten(item))
            continue;
        archive.Write(static_cast<std::uint8_t>(item->Kind()));
        if (ItemPositions* positions = archive.context.itemPositions)
            (*positions)[item] = static_cast<int>(archive.GetPosition());
        item->Serialize(archive);
    }
}

void CFolder::Read(Archive& archive)
{
    const auto nesting = archive.Nest();
    ItemRecord::Serialize(archive);
    DeleteChildren();
    animated = simultaneous = false;

    // The oldest records hold nothing but their children.
    int version = 0;
    int sceneVersion = 0;
    auto count = archive.Read<std::int32_t>();
    if (count == kFolderMarker) {
        version = archive.Version(kFolderVersion);
        if (version > kFolderVersion)
            version = 1;
        if (version > 1)
            sceneVersion = SerializeScene(archive);
        if (version > 2)
            SerializeModelFiles(archive);
        archive.Transfer(animated, simultaneous, count);
    }
    if (animated)
        ShiftStoredIcon(archive);
    pictureScheme = kCurrentPictureScheme;

    ReadChildren(archive, archive.CheckCount(count));
    CompleteReading(version, sceneVersion);
    if (!animated && !archive.context.keepEditorData) {
        backgroundScale = 0;
        backgroundRect = {};
    }
}

void CFolder::ReadChildren(Archive& archive, std::size_t count)
{
    const ObjectFactory& factory = ObjectFactory::Of(archive.context);
    for (; count > 0; --count) {
        ItemKind kind{};
        archive.TransferEnum<std::uint8_t>(kind, ItemKind::Last);
        InsertChild(factory.CreateItem(kind)).Serialize(archive);
    }
}

void CFolder::CompleteReading(int version, int sceneVersion)
{
    if (children.empty())
        return;
    // The tracks came with version 2 of the scene record.
    if (sceneVersion > 1)
        TakePlacementFromKeys(HasPlayableEmitters());
    else
        WritePlacementToKeys();

    // Older animated folders had one order for all their emitters.
    if (animated && version < 4) {
        for (const auto& child : children) {
            if (child->IsParticleSystem())
                child->sortingMode = sortingMode;
        }
    }
}

}  // namespace Zuverida
