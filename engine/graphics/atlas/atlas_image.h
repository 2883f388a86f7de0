#pragma once

#include "engine/base/bytes.h"
#include "engine/graphics/materials/material_frame.h"
#include "engine/pictures/image.h"

#include <string>
#include <vector>

namespace Zuverida {

/// Page sizes, margins and picture sizes are held to this, which keeps all sums of coordinates inside an int.
constexpr int kMaxAtlasExtent = 1 << 20;

/// A rectangle on an atlas page. All four edges belong to it.
struct AtlasRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    AtlasRect Grown(int margin) const { return {left - margin, top - margin, right + margin, bottom + margin}; }
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool Meets(const AtlasRect& other) const
    {
        return left <= other.right && right >= other.left && top <= other.bottom && bottom >= other.top;
    }
    PixelRect ToPixels() const { return {left, top, right - left + 1, bottom - top + 1}; }
    bool operator==(const AtlasRect&) const = default;
};

/// One picture frame to pack, and the place that it got. It copies what it needs of its frame, so it stays valid
/// whatever happens to the material.
struct ATLAS_IMAGE {
    ATLAS_IMAGE(const MATERIAL_FRAME& frame, float startScale);

    bool IsPlaced() const { return page != MATERIAL_FRAME::kNoPage; }
    bool NeedsOwnPage() const { return packing == PackingMode::OwnPage; }
    /// Takes the image off its page and gives it a new size.
    void Rescale(float newScale);
    /// The part of `rect` that the stored picture is drawn into.
    AtlasRect GetRect() const;

    /// Whether the pixels drawn for the other image would serve this one.
    bool CanShare(const ATLAS_IMAGE& other) const;
    void Share(const ATLAS_IMAGE& other);

    std::int32_t pictureId = 0;
    SharedBytes data;
    std::string fileName;
    std::string path;
    PackingMode packing = PackingMode::Trimmed;
    /// The size to reserve at scale 1, and the part of it that the stored picture covers.
    int sourceWidth = 1;
    int sourceHeight = 1;
    PixelRect kept;

    float scale = 1.0f;
    int width = 1;
    int height = 1;
    int page = MATERIAL_FRAME::kNoPage;
    AtlasRect rect;
    /// It uses the rectangle of an identical picture, and is neither drawn nor listed on the page.
    bool shared = false;
};

/// The images of one packed emitter, in the order of its frames. Pages point at them, so their number never changes.
struct ATLAS_ENTRY {
    int emitter = 0;
    /// Packing is over. Images that have no page by now did not fit at any scale.
    bool done = false;
    std::vector<ATLAS_IMAGE> images;
};

}  // namespace Zuverida
