#pragma once

#include "engine/graphics/atlas/atlas_emitters.h"
#include "engine/graphics/atlas/atlas_page.h"

#include <span>
#include <vector>

namespace Zuverida {

/// One image for each stored frame of freshly prepared layers.
std::vector<ATLAS_IMAGE> CollectImages(std::span<const AtlasLayer> layers, float startingScale);

/// Tells the frames that `images` were collected from, and their mirrored copies, where they lie.
/// Layers that no longer have that many frames are left alone.
void WritePlacements(std::span<const ATLAS_IMAGE> images, std::span<const CTexture> pages,
                     std::span<const AtlasLayer> layers);

}  // namespace Zuverida
