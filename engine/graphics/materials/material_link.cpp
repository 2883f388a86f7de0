#include "engine/graphics/materials/material_link.h"

#include "engine/base/archive.h"
#include "engine/graphics/materials/material_library.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/pictures/manager.h"

#include <algorithm>

namespace Zuverida {

namespace {

constexpr int kLinkVersion = 1;

void FillFrames(LAYER_FRAMES& table, const CTrackMaterial& layer, PackingMode packing, VECTOR2 pivot)
{
    table.layer = &layer;
    table.frames.resize(layer.GetFrameCount());
    for (int index = 0; index < std::ssize(table.frames); ++index) {
        MATERIAL_FRAME& frame = table.frames[index];
        layer.GetFrameRecord(index, frame);
        frame.pivot = pivot;
        frame.SetPacking(packing);
    }
}

/// The sampler variables of the layer's two shaders whose textures the effect supplies.
std::vector<const CValue*> FindTextureSamplers(const CTrackMaterial& layer, const MaterialLibrary& library)
{
    std::vector<const CValue*> samplers;
    if (layer.pictureData.technique == kNoShaderItem)
        return samplers;
    for (const int shaderId : {layer.pictureData.vertexShader, layer.pictureData.pixelShader}) {
        const CShader* shader = library.shaders.Find<CShader>(shaderId);
        if (!shader)
            continue;
        for (const std::int32_t valueId : shader->valueLinks) {
            const CValue* value = library.variables.Find<CValue>(valueId);
            if (value && value->IsTextureSampler() && value->sampler.pictureListId != SAMPLER_VALUE::kNoPicture)
                samplers.push_back(value);
        }
    }
    return samplers;
}

SHADER_TEXTURE_FRAME MakeShaderTexture(const CValue& value, const Filer& picture)
{
    SHADER_TEXTURE_FRAME frame;
    frame.SetPicture(picture);
    // A shader samples the stored pixels; it knows nothing of trimmed borders.
    frame.fullWidth = frame.keptWidth;
    frame.fullHeight = frame.keptHeight;
    frame.keptX = frame.keptY = 0;
    frame.texel = {1.0f / static_cast<float>(frame.fullWidth), 1.0f / static_cast<float>(frame.fullHeight)};
    frame.ResetToFullPicture();
    frame.SetPacking(PackingMode::OwnPage);
    frame.valueId = value.shaderId;
    frame.addressU = value.sampler.addressU;
    frame.addressV = value.sampler.addressV;
    return frame;
}

}  // namespace

CMaterialLink::CMaterialLink()
{
    ResetToOwnCopy();
}

CMaterialLink::CMaterialLink(const CMaterialLink& other)
    : library(other.library),
      ownMaterial(other.ownMaterial ? std::make_unique<CMaterial>(*other.ownMaterial) : nullptr),
      targetId(other.targetId), cachedIndex(other.cachedIndex)
{
}

CMaterialLink& CMaterialLink::operator=(const CMaterialLink& other)
{
    return *this = CMaterialLink(other);
}

CMaterial* CMaterialLink::Resolve()
{
    return const_cast<CMaterial*>(std::as_const(*this).Resolve());
}

const CMaterial* CMaterialLink::Resolve() const
{
    if (ownMaterial || !library)
        return ownMaterial.get();
    const CMaterial* cached = library->materials.Get(cachedIndex);
    return cached && cached->id == targetId ? cached : library->materials.FindById(targetId);
}

void CMaterialLink::SetTarget(std::int32_t materialId)
{
    Clear();
    ownMaterial.reset();
    targetId = materialId;
    cachedIndex = 0;
}

CMaterial& CMaterialLink::SetOwn(std::unique_ptr<CMaterial> material)
{
    SetTarget(0);
    ownMaterial = std::move(material);
    return *ownMaterial;
}

CMaterial& CMaterialLink::ResetToOwnCopy(const CPictureListLib* pictures)
{
    auto material = std::make_unique<CMaterial>();
    material->CreateTimeline(pictures);
    return SetOwn(std::move(material));
}

CMaterial& CMaterialLink::SetOwnCopy(const CMaterial& material)
{
    return SetOwn(std::make_unique<CMaterial>(material));
}

CMaterial* CMaterialLink::Prepare(const MaterialUse& use)
{
    CMaterial* material = Resolve();
    if (!material) {
        Clear();
        return nullptr;
    }
    for (CTrackMaterial* layer : material->composition.GetLayers()) {
        layer->RefreshFrames();
        layer->BuildTransformSteps(*material);
    }
    material->composition.BuildLayerTables(library ? &library->shaders : nullptr);
    PrepareLayers(*material, use);
    PrepareShaderTextures(*material);
    return material;
}

void CMaterialLink::PrepareLayers(const CMaterial& material, const MaterialUse& use)
{
    std::vector<LAYER_STAGE> stages;
    for (const LAYER_ENTRY& entry : material.composition.GetLayerTables().entries)
        stages.insert(stages.end(), entry.stages.begin(), entry.stages.end());

    frameTables.resize(stages.size());
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // Coordinates that another layer moves leave the picture as much as the layer's own would.
        MaterialUse stageUse = use;
        stageUse.noAtlas |= stages[i].coordinateSource->HasTransform();
        FillFrames(frameTables[i], *stages[i].layer, stages[i].layer->GetAtlasUse(material, stageUse), use.pivot);
    }
}

void CMaterialLink::PrepareShaderTextures(const CMaterial& material)
{
    shaderTextures.clear();
    if (!library || !library->pictures)
        return;
    for (const LAYER_ENTRY& entry : material.composition.GetLayerTables().entries) {
        for (const CValue* value : FindTextureSamplers(entry.GetHead(), *library)) {
            const CListLib* list = library->pictures->FindById(value->sampler.pictureListId);
            if (list && list->GetFrameCount() > 0 && !FindShaderTexture(value->shaderId))
                shaderTextures.push_back(MakeShaderTexture(*value, *list->GetFiler(0)));
        }
    }
}

void CMaterialLink::Clear()
{
    frameTables.clear();
    shaderTextures.clear();
}

bool CMaterialLink::AllLayersUnpacked() const
{
    return std::ranges::all_of(frameTables, [](const LAYER_FRAMES& table) {
        return table.frames.empty() || table.frames.front().packing == PackingMode::OwnPage;
    });
}

const LAYER_FRAMES* CMaterialLink::FindFrames(const CTrackMaterial& layer) const
{
    const auto found = std::ranges::find(frameTables, &layer, &LAYER_FRAMES::layer);
    return found == frameTables.end() ? nullptr : &*found;
}

const SHADER_TEXTURE_FRAME* CMaterialLink::FindShaderTexture(std::int32_t valueId) const
{
    const auto found = std::ranges::find(shaderTextures, valueId, &SHADER_TEXTURE_FRAME::valueId);
    return found == shaderTextures.end() ? nullptr : &*found;
}

void CMaterialLink::RenumberAtlasPages(int removedPage)
{
    for (LAYER_FRAMES& table : frameTables) {
        for (MATERIAL_FRAME& frame : table.frames)
            RenumberAtlasPage(frame.page, removedPage);
    }
    for (SHADER_TEXTURE_FRAME& frame : shaderTextures)
        RenumberAtlasPage(frame.page, removedPage);
}

void CMaterialLink::BeginReading(const Archive& archive)
{
    Clear();
    if (archive.context.materials)
        library = archive.context.materials;
}

void CMaterialLink::Serialize(Archive& archive, bool pictureOnly)
{
    const int version = archive.Version(kLinkVersion);
    const bool hasOwn = archive.Exchange(HasOwnMaterial());
    if (archive.IsLoading()) {
        BeginReading(archive);
        if (!hasOwn)
            ownMaterial.reset();
        else if (!pictureOnly || !ownMaterial)
            ResetToOwnCopy();
    }

    if (hasOwn && (pictureOnly || version < 1))
        SerializePictureLayout(archive);
    else if (hasOwn)
        SerializeOwnMaterial(archive);
    archive.Transfer(targetId, cachedIndex);
}

void CMaterialLink::SerializeOwnMaterial(Archive& archive)
{
    if (archive.IsStoring() && ownMaterial->GetLayerCount() > 0) {
        const auto omit = ownMaterial->GetLayer(0).OmitPictures();
        archive.Transfer(*ownMaterial);
    } else {
        archive.Transfer(*ownMaterial);
    }
}

void CMaterialLink::SerializePictureLayout(Archive& archive)
{
    PICTURE_DATA none;
    archive.Transfer(ownMaterial->GetLayerCount() > 0 ? ownMaterial->GetLayerPictureData(0) : none);
}

void CMaterialLink::SerializeWhole(Archive& archive, bool withOption)
{
    archive.Version(kLinkVersion);
    const bool hasOwn = archive.Exchange(HasOwnMaterial());
    if (archive.IsLoading()) {
        BeginReading(archive);
        SetTarget(0);
        if (hasOwn)
            SetOwn(std::make_unique<CMaterial>());
    }

    if (!hasOwn) {
        archive.Transfer(targetId, cachedIndex);
        return;
    }
    if (withOption)
        archive.Transfer(ownMaterial->composition.modelTextures);
    archive.Transfer(*ownMaterial);
}

}  // namespace Zuverida
