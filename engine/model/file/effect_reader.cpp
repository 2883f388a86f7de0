#include "engine/model/file/effect_reader.h"

#include "engine/base/archive.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/item_factory.h"
#include "engine/model/items/physics_items.h"
#include "engine/model/items/tree_path.h"

namespace Zuverida {
namespace {

/// By `EntryKind`.
constexpr ItemKind kItemKinds[] = {ItemKind::Folder, ItemKind::Emitter, ItemKind::Image,
                                   ItemKind::Text,   ItemKind::Model,   ItemKind::Video};

}  // namespace

EffectFileReader::EffectFileReader()
{
    settings.keepEditorData = false;
}

OpenResult EffectFileReader::Open(CDoruvStream& stream, const ResourceLookup& findShared)
{
    try {
        EffectFileReader opened;
        opened.settings = settings;
        OpenResult result = opened.Read(stream, findShared);
        if (result)
            *this = std::move(opened);
        return result;
    } catch (const ArchiveError& error) {
        return {OpenStatus::Damaged, error.what()};
    }
}

OpenResult EffectFileReader::Read(CDoruvStream& stream, const ResourceLookup& findShared)
{
    Archive archive(stream, MakeContext());
    if (OpenResult result = ReadHeader(archive, header); !result)
        return result;
    if (!header.IsLibraryVersion())
        return {OpenStatus::UnknownVersion, header.versionName};
    SectionPositions positions = header.positions;
    if (positions.nameIndex == 0)
        return {OpenStatus::TooOld, header.versionName};

    ReadSection(archive, positions.nameIndex, index);
    ReadSection(archive, positions.physics, physics);
    ReadSection(archive, positions.cameras, cameras);
    // A file that was opened before brings only its shaders. Its pictures and model textures go to the lists kept
    // from then, whose bytes a host that dropped them reads again from this file.
    if (const auto earlier = findShared ? findShared(header.GetFileIdentity()) : nullptr) {
        resources = EffectResources::SharingAllButShadersOf(*earlier);
        ReadSection(archive, positions.shaderFolders, resources->library->shaders, resources->library->variables);
        return {};
    }
    // With static atlases, the host has the pictures already.
    if (!header.atlases.pages.empty())
        positions.pictures = 0;
    resources->ReadSections(archive, positions);
    resources->modelTextures.RemoveUnusedByUse(
        [](const CListLib& list) { return list.usageMark != UsageMark::Unused; });
    return {};
}

std::shared_ptr<CItem2> EffectFileReader::ReadItem(CDoruvStream& stream, const EmitterAT& entry) const
{
    return ReadItemAt(stream, entry.position, kItemKinds[static_cast<int>(entry.kind)]);
}

std::shared_ptr<CObstacle> EffectFileReader::ReadObstacle(CDoruvStream& stream, const CTreePath& target) const
{
    return std::static_pointer_cast<CObstacle>(ReadPhysicsItem(stream, target, ItemKind::Obstacle));
}

std::shared_ptr<CWind> EffectFileReader::ReadWind(CDoruvStream& stream, const CTreePath& target) const
{
    return std::static_pointer_cast<CWind>(ReadPhysicsItem(stream, target, ItemKind::Wind));
}

std::vector<std::shared_ptr<CCamera>> EffectFileReader::ReadCameras(CDoruvStream& stream) const
{
    std::vector<std::shared_ptr<CCamera>> items;
    for (const int position : cameras.positions) {
        if (auto camera = ReadItemAt(stream, position, ItemKind::Camera))
            items.push_back(std::static_pointer_cast<CCamera>(camera));
    }
    return items;
}

std::shared_ptr<CItem2> EffectFileReader::ReadPhysicsItem(CDoruvStream& stream, const CTreePath& target,
                                                          ItemKind kind) const
{
    const CPhysicFileData::Entry* entry = physics.GetItem(target.slot);
    return entry && entry->id == target.id ? ReadItemAt(stream, entry->position, kind) : nullptr;
}

std::shared_ptr<CItem2> EffectFileReader::ReadItemAt(CDoruvStream& stream, int position, ItemKind kind) const
{
    if (position == 0)
        return nullptr;
    try {
        Archive archive(stream, MakeContext());
        archive.context.storedFirstItemIcon = header.firstItemIcon;
        archive.context.texturesByName = !header.HasTextures();
        std::shared_ptr<CItem2> item = ObjectFactory::Of(settings).CreateItem(kind);
        ReadSection(archive, position, *item);
        return item;
    } catch (const ArchiveError&) {
        return nullptr;
    }
}

}  // namespace Zuverida
