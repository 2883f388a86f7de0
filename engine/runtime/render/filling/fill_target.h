#pragma once

#include "engine/runtime/render/array_layout.h"
#include "engine/runtime/render/render_frame.h"

namespace Zuverida {

struct LAYER_FRAMES;

/// What the fillers of all batches of a frame share.
struct FillTarget {
    RenderFrame& frame;
    const ArrayLayout& arrays;
    ViewTransform transform;
    VECTOR3 eye;
    RenderAreas* areas = nullptr;  ///< null when nothing is measured

    /// Null as well for a batch that shows a graphics item.
    RenderAreas* GetAreasFor(const RENDER_BATCH& batch) const;
};

/// The times, in milliseconds, at which the layers of a batch move their textures.
struct TextureTimes {
    int emitter = 0;
    int endOfLife = 0;  ///< what a layer that moves over a particle's life reaches at its end

    static TextureTimes Of(const RENDER_BATCH& batch);
};

/// The frames of the texture in a slot of a pass; null when no layer gives it.
const LAYER_FRAMES* FindSlotFrames(const RENDER_PASS& pass, int textureSlot);

/// Gives `vertexCount` vertices the values that the programs of a pass read of a particle.
void WriteParticleInputs(const ArrayLayout& arrays, const RENDER_PASS& pass, const CDimension& dimension, int particle,
                         int firstVertex, int vertexCount);

/// Fills the components that a host asked for beyond the position's own.
void WriteExtraPositionComponents(const ArrayLayout& arrays, int vertexCount);

}  // namespace Zuverida
