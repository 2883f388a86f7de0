#pragma once

#include "engine/graphics/materials/material_frame.h"
#include "engine/graphics/materials/texture_transform.h"
#include "engine/model/emitter/type_settings.h"
#include "engine/runtime/state/quad.h"

namespace Zuverida {

/// How a picture is laid along a trail or a beam.
struct StripTexture {
    StripTextureMode mode = StripTextureMode::Stretch;
    float tiling = 1;
    /// Each quad shows half of the picture's width, as where a strip has several planes.
    bool halves = false;
    /// For `OnLength`: the length of strip that one pixel of the picture covers.
    float pixelLength = 1;
    /// For `OnLength`: the picture is taken to fill its page, and a pixel to cover one unit.
    bool ignoresFrameTop = false;

    QuadCoordinates Map(const StripQuad& quad, const MATERIAL_FRAME& frame) const;

private:
    /// The v of the quad's top edge and of its bottom edge.
    std::pair<float, float> MapLength(const StripQuad& quad, const MATERIAL_FRAME& frame) const;
};

}  // namespace Zuverida
