#include "engine/graphics/atlas/atlas_page.h"

#include <algorithm>
#include <bit>

namespace Zuverida {

int PowerOfTwoAtLeast(int size)
{
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::clamp(size, 1, kMaxAtlasExtent))));
}

CTexture::CTexture(int maxWidth, int maxHeight, int margin, PackingMode mode)
    : width(maxWidth), height(maxHeight), spacing(margin), packing(mode)
{
}

CTexture::CTexture(StoredAtlas atlas) : width(atlas.width), height(atlas.height), stored(std::move(atlas)) {}

bool CTexture::ShareImage(ATLAS_IMAGE& image) const
{
    const auto twin = std::ranges::find_if(images, [&](const ATLAS_IMAGE* other) { return image.CanShare(*other); });
    if (twin == images.end())
        return false;
    image.Share(**twin);
    return true;
}

bool CTexture::PlaceImage(ATLAS_IMAGE& image, int index)
{
    const std::optional<AtlasRect> place = FindPlace(image.width, image.height);
    if (!place)
        return false;

    const AtlasRect taken = place->Grown(spacing);
    std::erase_if(corners, [&](Corner corner) { return taken.Contains(corner.x, corner.y); });
    AddCornersAround(*place);
    usedWidth = std::max(usedWidth, place->right + 1);
    usedHeight = std::max(usedHeight, place->bottom + 1);

    image.rect = *place;
    image.page = index;
    images.push_back(&image);
    return true;
}

void CTexture::RemoveImage(const ATLAS_IMAGE& image)
{
    const auto found = std::ranges::find(images, &image);
    if (found != images.end())
        RemoveImage(static_cast<int>(found - images.begin()));
}

void CTexture::RemoveImage(int index)
{
    if (index < 0 || index >= static_cast<int>(images.size()))
        return;
    images.erase(images.begin() + index);
    if (images.empty())
        std::vector<const ATLAS_IMAGE*>().swap(images);
    changed = true;
}

int CTexture::FindCorner(int x, int y, int from) const
{
    int index = 0;
    for (const Corner& corner : corners) {
        if (index >= from && corner.x == x && corner.y == y)
            return index;
        ++index;
    }
    return -1;
}

void CTexture::ReplaceImage(const ATLAS_IMAGE& image, const ATLAS_IMAGE& replacement)
{
    std::ranges::replace(images, &image, &replacement);
}

void CTexture::RebuildCorners()
{
    if (!changed)
        return;
    changed = false;
    corners = {Corner{}};
    for (const ATLAS_IMAGE* image : images)
        AddCornersAround(image->rect);
    for (const ATLAS_IMAGE* image : images)
        std::erase_if(corners, [&](Corner corner) { return image->rect.Contains(corner.x, corner.y); });
}

void CTexture::FinishSize(bool square)
{
    width = PowerOfTwoAtLeast(usedWidth);
    height = PowerOfTwoAtLeast(usedHeight);
    if (square)
        width = height = std::max(width, height);
    usedWidth = width;
    usedHeight = height;
}

std::optional<AtlasRect> CTexture::FindPlace(int imageWidth, int imageHeight) const
{
    std::optional<AtlasRect> firstFree;
    for (const Corner corner : corners) {
        const AtlasRect place{corner.x, corner.y, corner.x + imageWidth - 1, corner.y + imageHeight - 1};
        const bool enlarges = place.right >= usedWidth || place.bottom >= usedHeight;
        if (place.right >= width || place.bottom >= height || (enlarges && firstFree))
            continue;
        const AtlasRect needed = place.Grown(spacing);
        if (std::ranges::any_of(images, [&](const ATLAS_IMAGE* other) { return needed.Meets(other->rect); }))
            continue;
        if (!enlarges)
            return place;
        firstFree = place;
    }
    return firstFree;
}

void CTexture::AddCornersAround(const AtlasRect& rect)
{
    const int right = rect.right + spacing + 1;
    const int below = rect.bottom + spacing + 1;
    corners.insert({{.y = rect.top, .x = right}, {.y = below, .x = rect.left}, {.y = below, .x = right}});
}

float AtlasPosition(int index, int count)
{
    if (count < 2 || index >= count - 1)
        return 1.0f;
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

}  // namespace Zuverida
