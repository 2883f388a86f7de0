#pragma once

// What the drawings of all shapes are made of. Nothing here needs a window or a device.

#include "platform/render/geometry.h"

#include <vector>

namespace Zuverida {

/// The drawing of one shape, in the coordinates of the scene.
struct ShapeSketch {
    std::vector<Gpu::Vertex> lines;
    std::vector<Gpu::Vertex> triangles;
    /// The four corners between which the shape's picture or text is shown, or none.
    std::vector<Gpu::Vertex> pictureQuad;
    /// Carries the shape's model into the scene.
    std::optional<MATRIX4> modelTransform;
};

/// A sheet that lies somewhere in the scene, and adds what is drawn on it to a sketch. Its y points down.
class SketchPlane {
public:
    SketchPlane(ShapeSketch& sketch, const MATRIX4& toScene) : sketch(sketch), toScene(toScene) {}

    /// The same sheet with its origin moved; z is the way out of the sheet.
    SketchPlane MovedTo(const VECTOR3& origin) const;
    /// The same sheet turned anticlockwise about its origin.
    SketchPlane TurnedBy(float degrees) const;

    void AddLine(VECTOR2 from, VECTOR2 to, Gpu::Argb colour) const { AddLine(from, to, colour, colour); }
    void AddLine(VECTOR2 from, VECTOR2 to, Gpu::Argb fromColour, Gpu::Argb toColour) const;

    // Rectangles about the origin.
    void AddRectangle(VECTOR2 halfSize, Gpu::Argb colour) const;
    void FillRectangle(VECTOR2 halfSize, Gpu::Argb colour) const;
    void PlacePicture(VECTOR2 halfSize, Gpu::Argb colour) const;

private:
    VECTOR3 ToScene(VECTOR2 point) const;

    ShapeSketch& sketch;
    MATRIX4 toScene;
};

/// Turns the plane z = 0, whose y points down, anticlockwise.
MATRIX4 MakePlaneTurn(float degrees);

/// The point at `distance` in a direction of emission: 0 degrees is to the right, and 90 up.
VECTOR2 PointTowards(float degrees, float distance);

/// Opaque 0xAARRGGBB from a colour word, which has red in its low byte.
Gpu::Argb ColorRefToArgb(std::uint32_t colour);

}  // namespace Zuverida
