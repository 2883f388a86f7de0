#pragma once

#include "editor/shapes/drawing/sketch.h"
#include "engine/runtime/state/emitter_state.h"

namespace Zuverida {

struct EmissionSource;

/// Where and when the shape of a running emitter is drawn.
struct SHAPE_DRAW_CONTEXT {
    /// In the scene, with the scale of the emitter's group.
    Placement placement;
    /// Of the plane in which a 2D shape stands in a 3D scene.
    QUATERNION flatOrientation;
    /// How far the emitter has come in its life, which gives the sizes and the range.
    float lifePercent = 0;
    bool scene3d = false;
    /// Pixels to the unit of a 2D scene, for the marks that keep their size on the screen.
    float zoom = 1;
};

/// The outline of the source's current shape, its range of directions and, for a 3D shape, its range of heights.
/// A model has no drawing in a 2D scene.
ShapeSketch DrawShape(const EmissionSource& source, const SHAPE_DRAW_CONTEXT& context);

}  // namespace Zuverida
