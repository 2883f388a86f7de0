#include "library/core/picture_release.h"

#include "engine/model/emitter/emitter_definition.h"
#include "library/core/library_context.h"

namespace Zuverida {
namespace {

std::array<CManager*, 2> ManagersToRelease(EffectResources& resources)
{
    return {resources.pictures.get(), &resources.modelTextures};
}

/// The layers of a particles type's own material, whose pictures are stored in the type's record.
std::vector<CTrackMaterial*> LayersOf(CParticlesLib& type)
{
    std::vector<CTrackMaterial*> layers;
    CMaterial* material = type.materialLink.HasOwnMaterial() ? type.materialLink.Resolve() : nullptr;
    for (int layer = 0; material && layer < material->GetLayerCount(); ++layer)
        layers.push_back(&material->GetLayer(layer));
    return layers;
}

/// The picture lists that are stored in the record of a particles type, in their order there.
std::vector<CListLib*> ListsOf(CParticlesLib& type)
{
    std::vector<CListLib*> lists;
    for (CTrackMaterial* layer : LayersOf(type)) {
        if (!layer->pictures.IsLink())
            lists.push_back(&layer->pictures);
    }
    return lists;
}

std::vector<CListLib*> ListsOf(const CParticleSystemLib& definition)
{
    std::vector<CListLib*> lists;
    for (const auto& type : definition.GetParticlesTypes())
        std::ranges::copy(ListsOf(*type), std::back_inserter(lists));
    return lists;
}

std::vector<int> EmittersOf(const LibraryContext& context, const CDoruvFile& file)
{
    std::vector<int> slots = context.TopLevelSlots();
    std::erase_if(slots, [&](int slot) { return context.GetEmitter(slot)->origin.fileId != file.GetIdentity(); });
    return slots;
}

/// The definitions that run from the file, each once, with the paths and the places of their records.
std::map<const CParticleSystemLib*, const CDoruvEmitter*> DefinitionsOf(const LibraryContext& context,
                                                                        const CDoruvFile& file)
{
    std::map<const CParticleSystemLib*, const CDoruvEmitter*> definitions;
    for (const int slot : EmittersOf(context, file)) {
        for (const CDoruvEmitter* part : context.GetEmitter(slot)->Parts()) {
            if (part->OwnsDefinition())
                definitions.try_emplace(part->GetDefinition().get(), part);
        }
    }
    return definitions;
}

void ReleaseBytes(const CListLib& list)
{
    for (const auto& picture : list.GetFilers())
        picture->data.reset();
}

/// The bytes of a managed list come back from the first list of the file's manager that has as many frames, each of
/// the same picture. The file may have been saved again since, with its lists in another order or numbered anew.
void RestoreManagedList(const CListLib& list, const CManager& reread)
{
    for (const auto& candidate : reread.Lists()) {
        if (candidate->HasSameFiles(list)) {
            for (int index = 0; index < list.GetFrameCount(); ++index)
                list.GetFilers()[index]->data = candidate->GetFilers()[index]->data;
            return;
        }
    }
}

/// The part's record in a file of its identity, which may have been saved again since it was loaded: found by its path,
/// or where it was for an item that has no path of its own, such as one that stands in at a level of detail.
std::shared_ptr<CParticleSystemLib> ReadDefinitionAgain(const LibraryContext& context, const CDoruvEmitter& part,
                                                        const CDoruvFile& file)
{
    EmitterAT byPosition;
    const EmitterAT* entry = file.Index().FindEmitter(part.origin.filePath);
    if (!entry) {
        byPosition.position = context.GetLoaded(part.origin.handleSlot)->source->recordPosition;
        entry = &byPosition;
    }
    const std::shared_ptr<CItem2> item = file.ReadItem(*entry);
    return item && item->IsParticleSystem() ? std::static_pointer_cast<CParticleSystemLib>(item) : nullptr;
}

/// A list that the type holds itself takes the whole list of the type at its place in the file as it is now, frames
/// and all, and keeps only where its frames lay on the stored atlas. The type's frames follow.
void RestoreDefinition(const CDoruvEmitter& part, const CParticleSystemLib& definition,
                       const CParticleSystemLib& reread)
{
    const auto& types = definition.GetParticlesTypes();
    const auto& rereadTypes = reread.GetParticlesTypes();
    for (std::size_t type = 0; type < std::min(types.size(), rereadTypes.size()); ++type) {
        const std::vector<CTrackMaterial*> layers = LayersOf(*types[type]);
        const std::vector<CTrackMaterial*> rereadLayers = LayersOf(*rereadTypes[type]);
        for (std::size_t index = 0; index < std::min(layers.size(), rereadLayers.size()); ++index) {
            CPictureListLib& list = layers[index]->pictures;
            if (list.IsLink())
                continue;
            const CPictureListLib placed = list;
            list = rereadLayers[index]->pictures;
            list.sequence = rereadLayers[index]->pictures.sequence;
            list.atlasRecords = placed.atlasRecords;
            list.atlasWidth = placed.atlasWidth;
            list.atlasHeight = placed.atlasHeight;
            layers[index]->RefreshFrames();
        }
        types[type]->ResolveMaterial(part.GetBindingKind() == BindingKind::Model);
    }
}

}  // namespace

void ReleasePictures(LibraryContext& context, const CDoruvFile& file)
{
    if (!file.Header().HasTextures())
        return;

    const std::vector<int> slots = EmittersOf(context, file);
    if (!context.GetEnvironment().revision.closingKeepsPages)
        context.ChangeAtlases([&](CTextureList& atlases) { atlases.RemoveEmittersTextures(slots); });
    for (const int slot : slots) {
        context.GetEmitter(slot)->origin.picturesReleased = true;
        for (const AtlasLayer& layer : context.GetAtlasEmitters().Layers(slot)) {
            for (MATERIAL_FRAME& frame : layer.frames)
                frame.data.reset();
        }
    }

    for (const auto& [definition, part] : DefinitionsOf(context, file)) {
        for (const CListLib* list : ListsOf(*definition))
            ReleaseBytes(*list);
    }
    for (const CManager* manager : ManagersToRelease(*file.ShareResources())) {
        for (const auto& list : manager->Lists())
            ReleaseBytes(*list);
    }
}

bool RestorePictures(LibraryContext& context, const CDoruvFile& file)
{
    if (!file.Header().HasTextures())
        return true;
    const std::unique_ptr<EffectResources> reread = file.ReadPictures();
    if (!reread)
        return false;

    const auto managers = ManagersToRelease(*file.ShareResources());
    for (std::size_t kind = 0; kind < managers.size(); ++kind) {
        for (const auto& list : managers[kind]->Lists())
            RestoreManagedList(*list, *ManagersToRelease(*reread)[kind]);
    }
    for (const auto& [definition, part] : DefinitionsOf(context, file)) {
        if (const auto reread = ReadDefinitionAgain(context, *part, file))
            RestoreDefinition(*part, *definition, *reread);
    }
    for (const int slot : EmittersOf(context, file))
        context.GetEmitter(slot)->origin.picturesReleased = false;
    return true;
}

}  // namespace Zuverida
