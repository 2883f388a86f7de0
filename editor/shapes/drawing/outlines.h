#pragma once

// The shapes that surround a centre, each as seen in one plane: circle, square, ellipse and rectangle.

#include "editor/shapes/drawing/range_fan.h"

namespace Zuverida {

class CEmiterTypeLib;

/// What one plane shows of such a shape. Sizes are in the units of the plane.
struct ShapeSection {
    /// The two radii or half-sizes. The third is a rectangle's, out of the plane.
    VECTOR3 size;
    /// A rectangle's cells along those three; all 0 for none.
    std::array<int, 3> cells{};
    DrawnRange range;
    /// The range cuts a sector out of the shape.
    bool cutsSector = false;
    /// Of the marks that grow with the shape.
    float scale = 1;
    float cellFanRadius = 0;
};

/// `shape` must be angular.
void AddSection(const SketchPlane& plane, const CEmiterTypeLib& shape, const ShapeSection& section);

/// The radius of a fan that fits inside a shape whose smaller half-size is given.
float GetCentreFanRadius(float halfSize, float least = 5);

}  // namespace Zuverida
