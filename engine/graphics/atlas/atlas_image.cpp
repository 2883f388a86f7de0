#include "engine/graphics/atlas/atlas_image.h"

#include "engine/base/numbers.h"

#include <algorithm>

namespace Zuverida {
namespace {

int ClampSize(int size)
{
    return std::clamp(size, 1, kMaxAtlasExtent);
}

int Scaled(int length, float scale)
{
    return TruncateToInt(static_cast<float>(length) * scale);
}

bool ShowSamePicture(const ATLAS_IMAGE& a, const ATLAS_IMAGE& b)
{
    // The identifier is only a checksum.
    return a.pictureId == b.pictureId && (!a.data || !b.data || a.data == b.data || *a.data == *b.data);
}

}  // namespace

ATLAS_IMAGE::ATLAS_IMAGE(const MATERIAL_FRAME& frame, float startScale)
    : pictureId(frame.pictureId), data(frame.data), fileName(frame.fileName), path(frame.path), packing(frame.packing),
      sourceWidth(frame.fullWidth),
      sourceHeight(frame.fullHeight), kept{frame.keptX, frame.keptY, frame.keptWidth, frame.keptHeight}
{
    if (packing == PackingMode::Trimmed) {
        sourceWidth = kept.width;
        sourceHeight = kept.height;
        kept.x = kept.y = 0;
    }
    Rescale(startScale);
}

void ATLAS_IMAGE::Rescale(float newScale)
{
    scale = newScale;
    width = ClampSize(Scaled(sourceWidth, scale));
    height = ClampSize(Scaled(sourceHeight, scale));
    page = MATERIAL_FRAME::kNoPage;
    rect = {};
    shared = false;
}

AtlasRect ATLAS_IMAGE::GetRect() const
{
    if (packing == PackingMode::Trimmed)
        return rect;
    // Truncation can push an edge one pixel past the reserved rectangle, into a neighbour.
    const auto x = [this](int at) { return rect.left + std::clamp(Scaled(at, scale), 0, rect.right - rect.left); };
    const auto y = [this](int at) { return rect.top + std::clamp(Scaled(at, scale), 0, rect.bottom - rect.top); };
    return {x(kept.x), y(kept.y), x(kept.x + kept.width - 1), y(kept.y + kept.height - 1)};
}

bool ATLAS_IMAGE::CanShare(const ATLAS_IMAGE& other) const
{
    // An image at full size needs its transparent borders too, and equal bytes may have been cut from unequal borders.
    const bool bordersAgree =
        packing == PackingMode::Trimmed ||
        (sourceWidth == other.sourceWidth && sourceHeight == other.sourceHeight && kept == other.kept);
    return bordersAgree && ShowSamePicture(*this, other);
}

void ATLAS_IMAGE::Share(const ATLAS_IMAGE& other)
{
    Rescale(other.scale);
    rect = packing == PackingMode::Trimmed ? other.GetRect() : other.rect;
    page = other.page;
    shared = true;
}

}  // namespace Zuverida
