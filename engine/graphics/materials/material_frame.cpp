#include "engine/graphics/materials/material_frame.h"

#include "engine/pictures/picture_list.h"

#include <algorithm>

namespace Zuverida {

namespace {

/// Far beyond any texture, and small enough that sums of sizes cannot overflow.
constexpr int kMaxSide = 1 << 16;

int ClampSide(int pixels)
{
    return std::clamp(pixels, 1, kMaxSide);
}

/// A stored size of -1 follows from the texture coordinates.
int GetPlacedSide(int stored, float from, float to, int pageSide)
{
    return ClampSide(stored >= 0 ? stored : RoundToInt(std::abs(to - from) * static_cast<double>(pageSide)));
}

}  // namespace

void MATERIAL_FRAME::SetPicture(const Filer& picture)
{
    pictureId = picture.signature.GetRemaining();
    data = picture.data;
    fileName = picture.DisplayName();
    path = picture.exportPath;

    if (picture.IsPicture()) {
        fullWidth = ClampSide(picture.fullWidth);
        fullHeight = ClampSide(picture.fullHeight);
        keptX = std::clamp(picture.keptX, 0, fullWidth - 1);
        keptY = std::clamp(picture.keptY, 0, fullHeight - 1);
        keptWidth = std::clamp(picture.keptWidth, 1, fullWidth - keptX);
        keptHeight = std::clamp(picture.keptHeight, 1, fullHeight - keptY);
    } else {
        // Old files do not record the size.
        const std::optional<DORUV_IMAGE> image = picture.LoadPicture();
        keptX = keptY = 0;
        keptWidth = fullWidth = ClampSide(image ? image->Width() : 1);
        keptHeight = fullHeight = ClampSide(image ? image->Height() : 1);
    }

    offsetX = keptX;
    offsetY = keptY;
    width = drawnWidth = keptWidth;
    height = drawnHeight = keptHeight;
    texel = {1.0f / static_cast<float>(fullWidth), 1.0f / static_cast<float>(fullHeight)};
}

void MATERIAL_FRAME::SetPlacement(const ATLAS_PLACEMENT& placement, int atlasWidth, int atlasHeight)
{
    // A record that has a size but was never placed.
    if (placement.left == placement.right && placement.top == placement.bottom)
        return;

    rect = {placement.left, placement.top, placement.right, placement.bottom};
    pageWidth = atlasWidth;
    pageHeight = atlasHeight;
    width = GetPlacedSide(placement.width, placement.left, placement.right, atlasWidth);
    height = GetPlacedSide(placement.height, placement.top, placement.bottom, atlasHeight);
}

void MATERIAL_FRAME::SetPacking(PackingMode mode)
{
    packing = mode;
    // A frame that the packer has yet to place is cut by the packer.
    if (pageWidth == 0)
        return;
    if (mode != PackingMode::Trimmed) {
        offsetX = offsetY = 0;
        drawnWidth = fullWidth;
        drawnHeight = fullHeight;
    }
    scale = static_cast<float>(height) / static_cast<float>(drawnHeight);
}

void MATERIAL_FRAME::ResetToFullPicture()
{
    offsetX = offsetY = 0;
    width = drawnWidth = fullWidth;
    height = drawnHeight = fullHeight;
}

void MATERIAL_FRAME::Mirror(bool horizontally, bool vertically)
{
    if (horizontally) {
        std::swap(rect.left, rect.right);
        texel.x = -texel.x;
    }
    if (vertically) {
        std::swap(rect.top, rect.bottom);
        texel.y = -texel.y;
    }
}

}  // namespace Zuverida
