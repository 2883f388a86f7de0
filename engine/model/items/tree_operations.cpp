#include "engine/model/items/tree_operations.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/model_reference.h"

#include <unordered_set>

namespace Zuverida {
namespace {

/// Each child in turn, a folder's own children first, lists its later namesakes; a name is listed once for each item
/// that repeats it.
void CollectDuplicateNames(const CFolder& folder, const std::string& path, std::size_t limit,
                           std::vector<std::string>& duplicates)
{
    // As hosts name them, and as `CItem::GetPath` gives them.
    const auto pathOf = [&](const CItem2& child) { return path.empty() ? child.name : path + '/' + child.name; };
    const auto& children = folder.Children();
    std::unordered_set<std::string_view> listed;
    for (auto child = children.begin(); child != children.end(); ++child) {
        if ((*child)->IsFolder())
            CollectDuplicateNames(static_cast<const CFolder&>(**child), pathOf(**child), limit, duplicates);
        if (!listed.insert((*child)->name).second)
            continue;
        for (auto later = std::next(child); later != children.end(); ++later) {
            if ((*later)->name != (*child)->name)
                continue;
            if (duplicates.size() >= limit)
                return;
            duplicates.push_back(pathOf(**later));
        }
    }
}

std::vector<Filer*> ListParticlePictures(const CFolder& root)
{
    std::vector<Filer*> pictures;
    for (CParticlesLib* type : ListParticlesTypes(root)) {
        CMaterial* material = type->materialLink.Resolve();
        for (int layer = 0; material && layer < material->GetLayerCount(); ++layer) {
            for (const auto& picture : material->GetLayerPicture(layer).GetFilers())
                pictures.push_back(picture.get());
        }
    }
    return pictures;
}

/// For an emitter or a particle type. The current shape's curve is met twice, which changes nothing.
template <typename Source>
void RescaleCurves(Source& source, float handleScale)
{
    for (int kind = 0; kind < kShapeKindCount; ++kind)
        source.shapes.GetShape(static_cast<ShapeKind>(kind)).sizeCurve.RescaleHandles(handleScale);
    using Param = std::conditional_t<std::is_same_v<Source, CParticlesLib>, ParticleParam, EmitterParam>;
    for (int number = 0; number < Source::kParamCount; ++number)
        source.Curve(static_cast<Param>(number)).RescaleHandles(handleScale);
}

void Replace(int& reference, int oldId, int newId)
{
    if (reference == oldId)
        reference = newId;
}

void ReplaceStandIn(CLODs& lods, int oldId, int newId)
{
    for (CLOD& level : lods.levels) {
        for (CLODVariant& variant : level.variants)
            Replace(variant.otherEmitter, oldId, newId);
    }
}

void ReplaceInEvents(const CFolder& root, CTreePath ACTION_DATA::*path, int oldId, int newId)
{
    for (CParticlesLib* type : ListParticlesTypes(root)) {
        for (ACTION_DATA& event : type->events.items)
            Replace((event.*path).id, oldId, newId);
    }
}

/// Both 0 and -1 stand for "none" in references.
bool CanBeNamed(int id)
{
    return id != 0 && id != -1;
}

}  // namespace

std::vector<CParticlesLib*> ListParticlesTypes(const CFolder& root)
{
    std::vector<CParticlesLib*> types;
    for (const CParticleSystemLib* emitter : root.Emitters()) {
        for (const auto& type : emitter->GetParticlesTypes())
            types.push_back(type.get());
    }
    return types;
}

ItemContents::ItemContents(CItem2& item)
{
    Add(item);
    for (CParticlesLib* type : types) {
        lists.push_back(&type->models);
        if (type->materialLink.HasOwnMaterial())
            materials.push_back(type->materialLink.Resolve());
    }
}

void ItemContents::Add(CItem2& item)
{
    lists.push_back(&item.backgroundPictures);
    if (item.model && item.model->meshes)
        lists.push_back(item.model->meshes.get());
    if (item.model && item.model->material)
        materials.push_back(item.model->material.get());
    if (item.IsParticleSystem()) {
        for (const auto& type : static_cast<CParticleSystemLib&>(item).GetParticlesTypes())
            types.push_back(type.get());
    }
    for (const CLOD& level : item.lods.levels) {
        for (const CLODVariant& variant : level.variants) {
            if (variant.emitter)
                Add(*variant.emitter);
        }
    }
}

std::vector<std::string> FindDuplicateNames(const CFolder& root, std::size_t limit)
{
    std::vector<std::string> duplicates;
    CollectDuplicateNames(root, "", limit, duplicates);
    return duplicates;
}

void ResetAllShapes(const CFolder& root, const ShapeSourceProvider* provider)
{
    for (CParticleSystemLib* emitter : root.Emitters())
        emitter->ResetShapes(provider);
}

int GetMinPictureFormat(const CFolder& root)
{
    int smallest = Filer::kKeepAll;
    for (const Filer* picture : ListParticlePictures(root))
        smallest = std::min(smallest, picture->GetPictureFormat());
    return smallest;
}

void TrimPictures(const CFolder& root, int threshold)
{
    for (Filer* picture : ListParticlePictures(root))
        picture->Retrim(threshold);
    for (CParticleSystemLib* emitter : root.Emitters()) {
        CEmiterTypeImageLib& shape = emitter->shapes.image;
        if (shape.picture.HasData() && !shape.picture.IsPicture())
            shape.SetPicture(shape.picture);
    }
}

void ShiftResourceOffsets(const CFolder& root, int offset)
{
    for (CItem2* item : root.Items()) {
        if (item->iconIndex != kNoIcon)
            item->iconIndex += offset;
    }
}

void ApplyHandleScale(const CFolder& root, float handleScale)
{
    for (CItem2* item : root.Items()) {
        const ItemContents contents(*item);
        for (CMaterial* material : contents.materials)
            material->SetLayerTimeScale(handleScale);
        if (item->IsParticleSystem())
            RescaleCurves(static_cast<CParticleSystemLib&>(*item), handleScale);
        for (CParticlesLib* type : contents.types) {
            RescaleCurves(*type, handleScale);
            // A particle path has its handles in the scale of its emitter's 2D track.
            if (type->pathKeys && &type->GetOwner() == item)
                type->pathKeys->ScaleHandles(item->GetTrack(false).handleScale / handleScale);
        }
        for (const bool is3d : {false, true})
            item->GetTrack(is3d).SetHandleScale(handleScale);
    }
}

void ReplaceItemReferences(const CFolder& root, const CItem2& item, int newId)
{
    const int oldId = item.GetId();
    if (!CanBeNamed(oldId) || item.IsFolder())
        return;
    if (item.IsObstacle() || item.IsWind()) {
        ReplaceInEvents(root, item.IsWind() ? &ACTION_DATA::windPath : &ACTION_DATA::obstaclePath, oldId, newId);
        return;
    }
    for (CItem2* user : root.Items()) {
        if (item.IsCamera())
            Replace(user->cameraId, oldId, newId);
        else
            ReplaceStandIn(user->lods, oldId, newId);
    }
}

void ReplaceParticlesReferences(const CFolder& root, const CParticlesLib& type, int newKey)
{
    const int oldKey = type.key;
    if (!CanBeNamed(oldKey))
        return;
    ReplaceInEvents(root, &ACTION_DATA::magnetPath, oldKey, newKey);
    ReplaceInEvents(root, &ACTION_DATA::createdPath, oldKey, newKey);
    for (const auto& sibling : type.GetOwner().GetParticlesTypes())
        Replace(sibling->parentKey, oldKey, newKey);
}

}  // namespace Zuverida
