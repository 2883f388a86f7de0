#include "engine/model/emitter/layer_pictures.h"

#include "engine/base/archive.h"
#include "engine/graphics/materials/material.h"
#include "engine/model/emitter/particle_type.h"

#include <algorithm>

namespace Zuverida {

namespace {

/// Older records lack it, and name each frame with one string.
constexpr std::int32_t kLayersMarker = static_cast<std::int32_t>(0x97492116);

struct LayersFormat {
    int version = 0;
    bool hasMarker = true;
    bool hasLists = true;
};

/// What the record says about one layer besides its picture list.
struct LayerDescription {
    /// Names and geometry, without bytes.
    std::vector<Filer> frames;
    std::vector<ATLAS_PLACEMENT> placements;
    int pageWidth = 0;
    int pageHeight = 0;
};

void TransferFrame(Archive& archive, Filer& frame, const LayersFormat& format)
{
    archive.Transfer(frame.textureName);
    if (format.hasMarker)
        archive.Transfer(frame.sourcePath, frame.exportPath);
    if (format.version >= 16)
        archive.Transfer(frame.fullWidth, frame.fullHeight, frame.keptX, frame.keptY, frame.keptWidth,
                         frame.keptHeight);
}

void TransferPlacement(Archive& archive, ATLAS_PLACEMENT& placement, const LayersFormat& format)
{
    if (format.version >= 6) {
        archive.Transfer(placement);
        return;
    }
    archive.Transfer(placement.left, placement.top, placement.right, placement.bottom);
    placement.width = placement.height = -1;
}

void TransferDescription(Archive& archive, LayerDescription& layer, int frameCount, const LayersFormat& format,
                         PicturePivot pivot)
{
    archive.TransferElements(layer.frames, frameCount, [&](Filer& frame) { TransferFrame(archive, frame, format); });
    archive.TransferElements(layer.placements, frameCount,
                             [&](ATLAS_PLACEMENT& placement) { TransferPlacement(archive, placement, format); });
    archive.Transfer(layer.pageWidth, layer.pageHeight);
    if (format.version >= 13)
        archive.Exchange(VECTOR2{static_cast<float>(pivot.x), static_cast<float>(pivot.y)});
}

LayerDescription Describe(const CPictureListLib& pictures)
{
    LayerDescription layer{{}, pictures.atlasRecords, pictures.atlasWidth, pictures.atlasHeight};
    for (const auto& file : pictures.GetFilers())
        layer.frames.emplace_back(*file).textureName = file->DisplayName();
    layer.placements.resize(layer.frames.size());
    return layer;
}

/// An export has packed the frames into pages of its own.
void TakePackedPlaces(LayerDescription& layer, std::span<const MATERIAL_FRAME> packed)
{
    if (packed.empty())
        return;
    layer.pageWidth = packed.front().pageWidth;
    layer.pageHeight = packed.front().pageHeight;
    for (std::size_t index = 0; index < std::min(packed.size(), layer.frames.size()); ++index) {
        const MATERIAL_FRAME& entry = packed[index];
        layer.frames[index].textureName = entry.fileName;
        layer.frames[index].exportPath = entry.path;
        const auto [left, right] = std::minmax(entry.rect.left, entry.rect.right);
        const auto [top, bottom] = std::minmax(entry.rect.top, entry.rect.bottom);
        layer.placements[index] = {left, top, right, bottom, entry.width, entry.height};
    }
}

void WriteLayer(Archive& archive, CParticlesLib& type, CTrackMaterial& track, const LayersFormat& format)
{
    LayerDescription layer = Describe(track.pictures);
    if (const LAYER_FRAMES* packed = type.materialLink.FindFrames(track); packed && archive.context.exporting)
        TakePackedPlaces(layer, packed->frames);

    const int frameCount = archive.Exchange(static_cast<std::int32_t>(layer.frames.size()));
    if (frameCount == 0)
        return;
    TransferDescription(archive, layer, frameCount, format, type.textureSize);
    if (format.hasLists)
        track.pictures.Serialize(archive);
}

void ReplaceByNames(CPictureListLib& pictures, const std::vector<Filer>& frames)
{
    pictures.Clear();
    for (const Filer& frame : frames) {
        auto file = std::make_unique<Filer>(frame);
        file->name = frame.textureName;
        pictures.InsertFiler(std::move(file));
    }
    pictures.SetCurrentFrame(0);
}

void ReadLayer(Archive& archive, CPictureListLib& pictures, int frameCount, const LayersFormat& format)
{
    if (frameCount == 0)
        return;
    LayerDescription layer;
    TransferDescription(archive, layer, frameCount, format, {});

    if (format.hasLists)
        pictures.Serialize(archive);
    if (archive.context.texturesByName)
        ReplaceByNames(pictures, layer.frames);
    if (format.hasLists || archive.context.texturesByName) {
        pictures.atlasRecords = std::move(layer.placements);
        pictures.atlasWidth = layer.pageWidth;
        pictures.atlasHeight = layer.pageHeight;
    }
}

}  // namespace

void SerializeLayerPictures(Archive& archive, CParticlesLib& type, int version)
{
    CMaterial* material = type.materialLink.Resolve();
    // Without a material the pictures are read past, since the rest of the record follows them.
    CPictureListLib unused;
    if (version <= 2) {
        (material ? material->GetLayerPicture(0) : unused).Serialize(archive);
        return;
    }

    LayersFormat format{version};
    format.hasLists = archive.Exchange(archive.context.writePictures);
    const std::int32_t first = archive.Exchange(kLayersMarker);
    format.hasMarker = first == kLayersMarker;

    for (int index = 0; material && index < material->GetLayerCount(); ++index) {
        if (archive.IsStoring()) {
            WriteLayer(archive, type, material->GetLayer(index), format);
        } else {
            const int frameCount = index == 0 && !format.hasMarker ? first : archive.Read<std::int32_t>();
            ReadLayer(archive, material->GetLayerPicture(index), frameCount, format);
        }
    }
    // A record without the marker always has the block of a first layer.
    if (!material && archive.IsLoading() && !format.hasMarker)
        ReadLayer(archive, unused, first, format);
}

}  // namespace Zuverida
