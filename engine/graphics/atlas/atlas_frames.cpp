#include "engine/graphics/atlas/atlas_frames.h"

#include "engine/graphics/atlas/atlas_packer.h"
#include "engine/graphics/materials/material_layer.h"
#include "engine/graphics/materials/material_link.h"

#include <algorithm>

namespace Zuverida {
namespace {

void MirrorRect(MATERIAL_FRAME& frame, bool inX, bool inY)
{
    if (inX)
        std::swap(frame.rect.left, frame.rect.right);
    if (inY)
        std::swap(frame.rect.top, frame.rect.bottom);
}

void WritePlacement(const ATLAS_IMAGE& image, const CTexture& page, MATERIAL_FRAME& frame)
{
    const auto share = [](int position, int size) { return static_cast<float>(position) / static_cast<float>(size); };
    if (image.packing != PackingMode::Trimmed)
        frame.ResetToFullPicture();
    frame.width = image.width;
    frame.height = image.height;
    frame.scale = image.scale;
    frame.pageWidth = page.Width();
    frame.pageHeight = page.Height();
    frame.rect.left = share(image.rect.left, page.Width());
    frame.rect.top = share(image.rect.top, page.Height());
    frame.rect.right = share(image.rect.right + 1, page.Width());
    frame.rect.bottom = share(image.rect.bottom + 1, page.Height());
}

void CopyPlacement(const MATERIAL_FRAME& from, MATERIAL_FRAME& to)
{
    to.page = from.page;
    to.pageWidth = from.pageWidth;
    to.pageHeight = from.pageHeight;
    to.rect = from.rect;
    to.offsetX = from.offsetX;
    to.offsetY = from.offsetY;
    to.drawnWidth = from.drawnWidth;
    to.drawnHeight = from.drawnHeight;
    to.width = from.width;
    to.height = from.height;
    to.scale = from.scale;
}

/// The stored frames are repeated up to three times: mirrored once, then vertically, then both ways.
void WriteMirroredCopies(const AtlasLayer& layer)
{
    if (layer.storedCount == 0)
        return;
    for (std::size_t i = layer.storedCount; i < layer.frames.size(); ++i) {
        CopyPlacement(layer.frames[i % layer.storedCount], layer.frames[i]);
        const std::size_t round = i / layer.storedCount;
        const bool onlyInX = round == 1 && layer.flipX;
        MirrorRect(layer.frames[i], onlyInX || round == 3, !onlyInX);
    }
}

}  // namespace

void AppendAtlasLayers(CMaterialLink& link, std::vector<AtlasLayer>& layers)
{
    for (LAYER_FRAMES& table : link.frameTables) {
        const PICTURE_DATA& layout = table.layer->pictureData;
        const auto storedCount = static_cast<std::size_t>(std::max(layout.storedFrameCount, 0));
        layers.push_back({.frames = table.frames,
                          .storedCount = std::min(storedCount, table.frames.size()),
                          .flipX = layout.flipX,
                          .flipY = layout.flipY,
                          .randomFlip = layout.randomFlip});
    }
    for (MATERIAL_FRAME& texture : link.shaderTextures)
        layers.push_back({.frames = std::span(&texture, 1), .storedCount = 1, .isShaderTexture = true});
}

std::vector<ATLAS_IMAGE> CollectImages(std::span<const AtlasLayer> layers, float startingScale)
{
    std::vector<ATLAS_IMAGE> images;
    for (const AtlasLayer& layer : layers)
        for (const MATERIAL_FRAME& frame : layer.frames.first(layer.storedCount))
            images.emplace_back(frame,
                                layer.isShaderTexture ? startingScale : StartScale(frame.packing, startingScale));
    return images;
}

void WritePlacements(std::span<const ATLAS_IMAGE> images, std::span<const CTexture> pages,
                     std::span<const AtlasLayer> layers)
{
    std::size_t frameCount = 0;
    for (const AtlasLayer& layer : layers)
        frameCount += layer.storedCount;
    if (frameCount != images.size())
        return;

    auto next = images.begin();
    for (const AtlasLayer& layer : layers) {
        for (MATERIAL_FRAME& frame : layer.frames.first(layer.storedCount)) {
            const ATLAS_IMAGE& image = *next++;
            frame.page = image.page;
            if (!image.IsPlaced())
                continue;
            WritePlacement(image, pages[image.page], frame);
            if (!layer.randomFlip)
                MirrorRect(frame, layer.flipX, layer.flipY);
        }
        WriteMirroredCopies(layer);
    }
}

}  // namespace Zuverida
