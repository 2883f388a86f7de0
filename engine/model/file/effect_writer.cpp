#include "engine/model/file/effect_writer.h"

#include "engine/base/archive.h"
#include "engine/base/random.h"
#include "engine/graphics/shaders/shader_folder.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/file/item_sections.h"
#include "engine/model/file/name_index.h"
#include "engine/model/file/resource_usage.h"
#include "engine/model/items/graphics.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace Zuverida {
namespace {

constexpr int kImagesPerIcon = 2;

ArchiveContext MakeWritingContext(const CDoruvFileEditor& file, const SaveOptions& options)
{
    ArchiveContext context = file.MakeContext();
    context.writePictures = options.writePictures;
    context.keepAllGraphics = options.keepAllGraphics;
    context.writeSourceFiles = options.writeSourceFiles;
    context.writeLevelData = options.writeLevelData;
    context.exporting = options.exporting;
    return context;
}

/// One save. Whatever it changes in the file object for the duration is put back when it dies.
class EffectWriter {
public:
    EffectWriter(CDoruvFileEditor& source, const SaveOptions& saveOptions)
        : file(source), resources(source.Resources()), options(saveOptions),
          archive(stream, MakeWritingContext(source, saveOptions))
    {
        archive.context.itemPositions = &itemPositions;
        ChooseItems();
    }

    Bytes Write()
    {
        FillHeader();
        archive.Transfer(header);
        WriteIcons();
        WriteResources();
        WriteTree();
        WriteLibrarySections();

        // The positions are known now, and do not change the header's length.
        Bytes bytes = stream.TakeBytes();
        std::ranges::copy(SaveToBytes(header), bytes.begin());
        return bytes;
    }

private:
    void ChooseItems()
    {
        if (!options.only) {
            for (const auto& child : file.Root().Children())
                topLevel.push_back(child.get());
            items = file.Root().Items();
        } else {
            topLevel = {options.only};
            if (options.only->IsFolder())
                items = static_cast<CFolder*>(options.only)->Items();
            items.insert(items.begin(), options.only);
        }
        if (!options.keepAllGraphics)
            std::erase_if(items, [](const CItem2* item) { return IsEditorOnly(*item); });
    }

    void FillHeader()
    {
        header.hasIcons = options.writeIcons;
        header.hasPictures = options.writePictures;
        header.firstItemIcon = kFirstItemIcon;
        header.atlases = options.atlases;
        header.texturesOptimised = file.texturesOptimised;
        while (header.fileId == 0)
            header.fileId = NextSeed();
    }

    int Position() const
    {
        if (archive.GetPosition() > std::numeric_limits<std::int32_t>::max())
            archive.Fail("the effect is too large for a file");
        return static_cast<int>(archive.GetPosition());
    }

    void WriteIcons()
    {
        TreeIcons icons = file.icons;
        if (options.only)
            icons.images = GatherIconsOfItems();
        header.treeIconCount = kFirstItemIcon + static_cast<int>(icons.images.size());
        header.positions.icons = Position();
        if (options.writeIcons)
            archive.Transfer(icons);
    }

    /// Renumbers the items' icons for the duration of the save.
    std::vector<SharedBytes> GatherIconsOfItems()
    {
        const std::vector<SharedBytes>& all = file.icons.images;
        std::vector<SharedBytes> gathered;
        for (CItem2* item : items) {
            if (item->iconIndex < kFirstItemIcon)
                continue;
            const auto first = static_cast<std::size_t>(item->iconIndex - kFirstItemIcon);
            renumberedIcons.emplace_back(item->iconIndex, kFirstItemIcon + static_cast<int>(gathered.size()));
            for (std::size_t index = first; index < first + kImagesPerIcon; ++index)
                gathered.push_back(index < all.size() ? all[index] : nullptr);
        }
        return gathered;
    }

    void WriteResources()
    {
        const CManager::TemporaryOrder scopes[] = {CManager::TemporaryOrder(resources.backgrounds),
                                                   CManager::TemporaryOrder(resources.modelBackgrounds),
                                                   CManager::TemporaryOrder(resources.modelTextures)};
        PrepareGraphicsForHosts();
        if (options.only || !options.keepAllGraphics)
            usage.emplace(items, *resources.library);
        if (usage && !options.only)
            usage->AddAllShaderTextures();

        SectionPositions& positions = header.positions;
        const auto isUsed = [this](const auto& resource) { return !usage || usage->Uses(resource); };
        positions.pictures = Position();
        resources.pictures->SerializeSubset(
            archive, [&](const CListLib& list) { return options.writePictures && isUsed(list); });
        positions.backgrounds = options.writePictures ? WriteGraphicsLists(resources.backgrounds) : 0;
        positions.meshBackgrounds = WriteGraphicsLists(resources.modelBackgrounds);
        positions.modelTextures = options.writePictures ? WriteGraphicsLists(resources.modelTextures) : 0;
        positions.shaderFolders = Position();
        // When no particles type and no material of the subset needs a shader item, not even the automatic values
        // are written.
        const ShaderItemPredicate isShaderItemUsed =
            usage && usage->NeedsShaderItems() ? ShaderItemPredicate(isUsed) : ShaderItemPredicate();
        for (CShaderFolder* folder : {&resources.library->shaders, &resources.library->variables}) {
            if (options.only)
                folder->SerializeSubset(archive, isShaderItemUsed);
            else
                folder->Serialize(archive);
        }
        positions.materials = Position();
        resources.library->materials.SerializeSubset(archive, isUsed);
        positions.models = Position();
        resources.models.SerializeSubset(archive, isUsed);
    }

    /// Answers the position; a section without lists is left out.
    int WriteGraphicsLists(const CManager& manager)
    {
        const auto isKept = [this](const CListLib& list) {
            if (list.usageMark != UsageMark::Unused)
                return true;
            return options.keepAllGraphics && (!usage || usage->Uses(list));
        };
        if (std::ranges::none_of(manager.Lists(), [&](const auto& list) { return isKept(*list); }))
            return 0;
        const int position = Position();
        manager.SerializeSubset(archive, isKept);
        return position;
    }

    /// Gives the texts that hosts can load their pictures, and marks the lists that hosts need.
    void PrepareGraphicsForHosts()
    {
        std::vector<CItem2*> graphics;
        std::ranges::copy_if(items, std::back_inserter(graphics),
                             [](const CItem2* item) { return item->IsGraphics() && !IsEditorOnly(*item); });
        for (CItem2* item : graphics) {
            if (item->IsText() && options.renderText)
                RenderText(static_cast<CGraphicsText&>(*item));
        }

        const ResourceUsage needed(graphics, *resources.library);
        for (const CManager* manager :
             std::array<CManager*, 3>{&resources.backgrounds, &resources.modelBackgrounds, &resources.modelTextures}) {
            for (const auto& list : manager->Lists()) {
                if (list->usageMark == UsageMark::Unused && needed.Uses(*list))
                    list->usageMark = UsageMark::Used;
            }
        }
    }

    void RenderText(CGraphicsText& text)
    {
        text.renderedListId = CListLib::kNoLink;
        std::optional<Filer> picture = options.renderText(text);
        if (!picture)
            return;
        auto file = std::make_unique<Filer>();
        picture->MoveTo(*file);
        CBackgroundList rendered;
        rendered.InsertFiler(std::move(file));
        CListLib* list = resources.backgrounds.FindEqualList(rendered);
        if (!list) {
            list = resources.backgrounds.FindById(resources.backgrounds.AddList(rendered));
            list->usageMark = UsageMark::Temporary;
        }
        text.renderedListId = list->linkId;
    }

    void WriteTree()
    {
        for (CItem2* item : items) {
            if (item->IsParticleSystem())
                CollectPhysicsData(static_cast<CParticleSystemLib&>(*item));
        }
        header.positions.effectTree = Position();
        file.Root().WriteWithChildren(archive, topLevel);
        archive.Transfer(file.metaTemplates);
    }

    /// Gives every obstacle and wind that an event names an entry, and the event the entry's index.
    void CollectPhysicsData(const CParticleSystemLib& emitter)
    {
        for (const auto& type : emitter.GetParticlesTypes()) {
            for (ACTION_DATA& event : type->events.items) {
                if (event.eventKind != EventKind::Collision && event.eventKind != EventKind::Wind)
                    continue;
                CTreePath& target = *event.GetPhysicsPath();
                target.slot = target.id == 0 ? CTreePath::kNoSlot : physics.Register(target.id);
            }
        }
    }

    void WriteLibrarySections()
    {
        CCameraFileData cameras;
        for (const CItem2* item : items) {
            if (item->IsCamera())
                cameras.positions.push_back(itemPositions.at(item));
            else if (item->IsObstacle() || item->IsWind())
                physics.Locate(item->GetId(), itemPositions.at(item));
        }
        header.positions.physics = Position();
        archive.Transfer(physics);
        header.positions.cameras = Position();
        archive.Transfer(cameras);
        header.positions.nameIndex = Position();
        NameIndex::Build(file.Root(), topLevel, header.positions.effectTree, itemPositions).Serialize(archive);
    }

    CDoruvFileEditor& file;
    EffectResources& resources;
    const SaveOptions& options;
    CDoruvStreamMemory stream;
    Archive archive;

    std::vector<CItem2*> topLevel;
    std::vector<CItem2*> items;          ///< all that are written, in the order of their records
    std::optional<ResourceUsage> usage;  ///< absent when every resource is written
    std::deque<ScopedValue<int>> renumberedIcons;

    PTC_HEADER header;
    ItemPositions itemPositions;
    CPhysicFileData physics;
};

}  // namespace

Bytes WriteEffectFile(CDoruvFileEditor& file, const SaveOptions& options)
{
    return EffectWriter(file, options).Write();
}

}  // namespace Zuverida
