#include "engine/runtime/simulation/birth_position.h"

#include "engine/base/random.h"
#include "engine/model/shapes/geometric_shapes.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr double kFullTurn = 2 * PI_D;
constexpr double kQuarterTurn = PI_D / 2;

bool IsPerimeter(const CEmiterTypeLib& shape)
{
    return static_cast<const CEmiterTypeElipseLib&>(shape).perimeter;
}

/// A random share of `size`.
float DrawShare(float size, int spread)
{
    const auto whole = static_cast<float>(spread);
    return size * RandomFloat(0, whole) / whole;
}

/// Between the centre and `size`.
float DrawUpTo(float size, int spread)
{
    const float low = spread != 0 ? size - DrawShare(size, spread) : 0;
    return RandomFloat(low, size);
}

float DrawRadius(const BirthParameters& parameters)
{
    float inner = parameters.a;
    if (parameters.spread != 0) {
        const float band = DrawShare(parameters.b, parameters.spread);
        if (parameters.b - inner > band)
            inner = parameters.b - band;
    }
    return RandomFloat(inner, parameters.b);
}

float DrawSign(float value)
{
    return RandomFloat(0, 100) > 50 ? -value : value;
}

VECTOR2 Polar(float radians, float distance)
{
    return {FastSin(radians) * distance, FastCos(radians) * distance};
}

float GetLineAngle(const BirthParameters& parameters)
{
    return static_cast<float>((parameters.b + 90) * PI_D / 180);
}

float GetPivotPercent(const CEmiterTypeLib& shape)
{
    return static_cast<float>(static_cast<const CEmiterTypeLineLib&>(shape).pivotPercent);
}

VECTOR2 OnLine2d(const CEmiterTypeLib& shape, const BirthParameters& parameters)
{
    const float along = RandomFloat(0, parameters.a) - parameters.a * GetPivotPercent(shape) / 100;
    return Polar(GetLineAngle(parameters), along);
}

VECTOR2 InEllipse2d(const CEmiterTypeLib& shape, const BirthParameters& parameters, float angle)
{
    const double turned = kFullTurn - angle;
    const double slope = std::tan(turned);
    const double a2 = double{parameters.a} * parameters.a;
    const double b2 = double{parameters.b} * parameters.b;
    const double divisor = b2 + a2 * slope * slope;
    double x = divisor > 0 ? std::sqrt(a2 * b2 / divisor) : 0;
    if (FastCos(static_cast<float>(turned)) < 0)
        x = -x;
    const VECTOR2 rim{static_cast<float>(x), static_cast<float>(x * slope)};
    if (IsPerimeter(shape))
        return rim;

    if (std::abs(rim.x) < std::abs(rim.y)) {
        const float y = DrawUpTo(rim.y, parameters.spread);
        return {static_cast<float>(y / slope), y};
    }
    const float drawnX = DrawUpTo(rim.x, parameters.spread);
    return {drawnX, static_cast<float>(drawnX * slope)};
}

VECTOR2 InRectangle2d(const CEmiterTypeLib& shape, const BirthParameters& parameters, float angle)
{
    VECTOR2 half{parameters.a, parameters.b};
    if (!IsPerimeter(shape)) {
        float& larger = half.y >= half.x ? half.y : half.x;
        float& other = &larger == &half.y ? half.x : half.y;
        const float drawn = DrawUpTo(larger, parameters.spread);
        other = larger != 0 ? other * (drawn / larger) : 0;
        larger = larger != 0 ? drawn : 0;
    }
    return ProjectOnRectangle(half.x, half.y, kFullTurn - angle);
}

VECTOR2 PlaceInPlane(const CEmiterTypeLib& shape, const BirthParameters& parameters, float angle)
{
    switch (shape.GetTypeCode()) {
    case ShapeKind::Line:
        return OnLine2d(shape, parameters);
    case ShapeKind::Circle:
        return Polar(angle + HALF_PI, DrawRadius(parameters));
    case ShapeKind::Ellipse:
        return InEllipse2d(shape, parameters, angle);
    case ShapeKind::Square: {
        const float half = DrawRadius(parameters);
        return ProjectOnRectangle(half, half, kFullTurn - angle);
    }
    case ShapeKind::Rectangle:
        return InRectangle2d(shape, parameters, angle);
    default:
        return {parameters.a - CEmiterTypePointLib::kBias, parameters.b - CEmiterTypePointLib::kBias};
    }
}

VECTOR3 OnBand3d(const CEmiterTypeLib& shape, const BirthParameters& parameters)
{
    const float along = RandomFloat(0, parameters.a) - parameters.a * GetPivotPercent(shape) * 0.01f;
    const float across = RandomFloat(-shape.depth, shape.depth);
    const float distance = Length2D(along, across);
    if (distance == 0)
        return {};
    const float deviation = std::acos(std::clamp(along / distance, -1.0f, 1.0f));
    const VECTOR2 point = Polar(GetLineAngle(parameters) + (across < 0 ? -deviation : deviation), distance);
    return {point.x, 0, -point.y};
}

VECTOR3 InSphere(const BirthParameters& parameters, float angle, float elevation)
{
    const float radius = DrawRadius(parameters);
    const VECTOR2 ground = Polar(angle + HALF_PI, radius) * FastCos(elevation);
    return {ground.x, radius * FastSin(elevation), -ground.y};
}

VECTOR3 InEllipsoid(const CEmiterTypeLib& shape, const BirthParameters& parameters, float angle, float elevation)
{
    float a = parameters.a;
    float b = parameters.b;
    if (!IsPerimeter(shape)) {
        const float drawn = parameters.spread != 0 ? DrawShare(b, parameters.spread) : RandomFloat(0, b);
        a = a != 0 && b != 0 ? drawn / (b / a) : 0;
        b = drawn;
    }
    const float turned = HALF_PI - angle;
    const float level = FastCos(elevation);
    return {FastSin(turned) * a * level, FastSin(elevation) * b, FastCos(turned) * b * level};
}

/// On one of the six faces of a box. `drawDistance(axis)` says how far from the centre that face lies.
template <class DrawDistance>
VECTOR3 OnRandomFace(const VECTOR3& half, DrawDistance drawDistance)
{
    constexpr int kX = 0, kY = 1, kZ = 2;
    const float choice = RandomFloat(0, 100);
    const int normal = choice < 33.3f ? kX : choice < 66.6f ? kZ : kY;

    VECTOR3 point;
    const float distance = drawDistance(normal);
    point[normal] = DrawSign(distance);
    for (const int axis : {kX, kZ, kY}) {
        if (axis != normal)
            point[axis] = RandomFloat(-half[axis], half[axis]);
    }
    return point;
}

VECTOR3 InCube(const BirthParameters& parameters, float angle, float elevation)
{
    if (!parameters.followsDirection) {
        const float inner = std::min(parameters.a, parameters.b);
        const float outer = std::max(parameters.a, parameters.b);
        return OnRandomFace({outer, outer, outer}, [=](int) { return RandomFloat(inner, outer); });
    }

    // The elevation runs up the side of the cube and then across its top to the middle.
    const float half = DrawRadius(parameters);
    VECTOR2 ground = ProjectOnRectangle(half, half, angle);
    const float reach = ground.Length();
    float share = std::abs(static_cast<float>(elevation / kQuarterTurn));
    if (share > 1 && !parameters.discreteHeights)
        share -= std::ceil(share) - 1;
    const float way = (reach + half) * share;
    if (way > half && reach != 0)
        ground *= 1 - (way - half) / reach;
    const float height = std::min(way, half);
    return {ground.x, elevation < 0 ? -height : height, ground.y};
}

VECTOR3 InBox(const CEmiterTypeLib& shape, const BirthParameters& parameters, float angle, float elevation)
{
    VECTOR3 half{parameters.a, shape.depth, parameters.b};
    if (!parameters.followsDirection) {
        if (IsPerimeter(shape))
            return OnRandomFace(half, [&half](int axis) { return half[axis]; });
        const float x = RandomFloat(-half.x, half.x);
        const float z = RandomFloat(-half.z, half.z);
        return {x, RandomFloat(-half.y, half.y), z};
    }

    if (!IsPerimeter(shape))
        half *= DrawUpTo(1, parameters.spread);
    VECTOR2 ground = ProjectOnRectangle(half.x, half.z, angle);
    const VECTOR2 section = ProjectOnRectangle(half.x, half.y, elevation);
    if (std::abs(section.y) >= half.y && half.x != 0)
        ground *= section.x / half.x;
    return {ground.x, section.y, ground.y};
}

}  // namespace

VECTOR3 GetBirthPosition2d(const CEmiterTypeLib& shape, const BirthParameters& parameters, float angle)
{
    const VECTOR2 point = PlaceInPlane(shape, parameters, angle);
    return {point.x, point.y, 0};
}

VECTOR3 GetBirthPosition3d(const CEmiterTypeLib& shape, const BirthParameters& parameters, float angle, float elevation)
{
    switch (shape.GetTypeCode()) {
    case ShapeKind::Line:
        return OnBand3d(shape, parameters);
    case ShapeKind::Circle:
        return InSphere(parameters, angle, elevation);
    case ShapeKind::Ellipse:
        return InEllipsoid(shape, parameters, angle, elevation);
    case ShapeKind::Square:
        return InCube(parameters, angle, elevation);
    case ShapeKind::Rectangle:
        return InBox(shape, parameters, angle, elevation);
    default: {
        const VECTOR2 point = PlaceInPlane(shape, parameters, angle);
        return {point.x, 0, point.y};
    }
    }
}

}  // namespace Zuverida
