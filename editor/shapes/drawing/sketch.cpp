#include "editor/shapes/drawing/sketch.h"

#include "engine/base/colour.h"
#include "platform/render/transforms.h"

namespace Zuverida {
namespace {

/// Of the unit square, clockwise from the top left.
constexpr VECTOR2 kCorners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

VECTOR2 GetCorner(VECTOR2 halfSize, int index)
{
    const VECTOR2 corner = kCorners[index % 4];
    return {(2 * corner.x - 1) * halfSize.x, (2 * corner.y - 1) * halfSize.y};
}

}  // namespace

SketchPlane SketchPlane::MovedTo(const VECTOR3& origin) const
{
    return {sketch, Gpu::Translation(origin) * toScene};
}

SketchPlane SketchPlane::TurnedBy(float degrees) const
{
    return {sketch, MakePlaneTurn(degrees) * toScene};
}

void SketchPlane::AddLine(VECTOR2 from, VECTOR2 to, Gpu::Argb fromColour, Gpu::Argb toColour) const
{
    sketch.lines.push_back({ToScene(from), fromColour, {}});
    sketch.lines.push_back({ToScene(to), toColour, {}});
}

void SketchPlane::AddRectangle(VECTOR2 halfSize, Gpu::Argb colour) const
{
    for (int corner = 0; corner < 4; ++corner)
        AddLine(GetCorner(halfSize, corner), GetCorner(halfSize, corner + 1), colour);
}

void SketchPlane::FillRectangle(VECTOR2 halfSize, Gpu::Argb colour) const
{
    for (const int corner : {0, 1, 2, 0, 2, 3})
        sketch.triangles.push_back({ToScene(GetCorner(halfSize, corner)), colour, {}});
}

void SketchPlane::PlacePicture(VECTOR2 halfSize, Gpu::Argb colour) const
{
    for (int corner = 0; corner < 4; ++corner)
        sketch.pictureQuad.push_back({ToScene(GetCorner(halfSize, corner)), colour, kCorners[corner]});
}

VECTOR3 SketchPlane::ToScene(VECTOR2 point) const
{
    const auto& shift = toScene.m[3];
    return MultiplyVectorMatrix3(toScene, {point.x, point.y, 0}) + VECTOR3{shift[0], shift[1], shift[2]};
}

MATRIX4 MakePlaneTurn(float degrees)
{
    const VECTOR2 right = PointTowards(degrees, 1);
    return {{{right.x, right.y, 0, 0}, {-right.y, right.x, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

VECTOR2 PointTowards(float degrees, float distance)
{
    const double radians = degrees * PI_D / 180;
    return VECTOR2{static_cast<float>(std::cos(radians)), static_cast<float>(-std::sin(radians))} * distance;
}

Gpu::Argb ColorRefToArgb(std::uint32_t colour)
{
    return SwapRedAndBlue(colour) | 0xFF000000;
}

}  // namespace Zuverida
