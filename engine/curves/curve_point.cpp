#include "engine/curves/curve_point.h"

#include "engine/base/archive.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zuverida {
namespace {

/// Stands where older points had their `sharp` flag, and announces the fields that were added since.
constexpr std::uint8_t kExtendedPointTag = 127;
constexpr std::uint32_t kColourMarkBits = 0xFF000000;

float CubicBezier(float t, float control1, float control2, float end)
{
    const float u = 1.0f - t;
    return 3.0f * t * u * u * control1 + 3.0f * t * t * u * control2 + t * t * t * end;
}

float Distance(const VECTOR2& a, const VECTOR2& b)
{
    return (a - b).Length();
}

bool Between(float value, float a, float b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

}  // namespace

void CBezierPoint::SetPosition3d(const VECTOR3& v)
{
    position = {v.x, v.y};
    positionZ = v.z;
}

void CBezierPoint::SetInHandle3d(const VECTOR3& v)
{
    inHandle = {v.x, v.y};
    inHandleZ = v.z;
}

void CBezierPoint::SetOutHandle3d(const VECTOR3& v)
{
    outHandle = {v.x, v.y};
    outHandleZ = v.z;
}

void CPset::Serialize(Archive& archive)
{
    archive.Transfer(position, inHandle, outHandle);
    if (is3d)
        archive.Transfer(positionZ, inHandleZ, outHandleZ);

    const std::uint8_t tag = archive.Exchange(kExtendedPointTag);
    if (tag == kExtendedPointTag) {
        // Older writers left this word 0, and may have left anything: only a marked colour counts.
        archive.Transfer(typedColour, factor, sharp);
        if ((typedColour & kColourMarkBits) != kTypedColourMark)
            typedColour = 0;
    } else {
        sharp = tag != 0;
        typedColour = 0;
    }

    archive.Transfer(smooth, selected);
    if (is3d)
        archive.Transfer(valueMin, valueMax);
}

void CPset::CopyScaled(const CPset& other, float scaleX, float scaleY)
{
    *this = other;
    for (VECTOR2* v : {&position, &inHandle, &outHandle})
        *v = {v->x * scaleX, v->y * scaleY};
}

void CPset::RescaleHandles(float newFactor)
{
    if (newFactor == factor)
        return;
    const float ratio = factor / newFactor;
    SetInHandle3d(InHandle3d() * ratio);
    SetOutHandle3d(OutHandle3d() * ratio);
    factor = newFactor;
}

bool CPset::AlignHandles(bool fromOut)
{
    if (!smooth)
        return false;

    const VECTOR3 source = fromOut ? OutHandle3d() : InHandle3d();
    VECTOR3 target = -source;
    if (is3d) {
        const float sourceLength = source.Length();
        if (sourceLength == 0.0f)
            return true;
        target = target * ((fromOut ? InHandle3d() : OutHandle3d()).Length() / sourceLength);
    }

    if (fromOut)
        SetInHandle3d(target);
    else
        SetOutHandle3d(target);
    return true;
}

void CPset::BuildSegment(const CPset& next, bool curved, bool withValues)
{
    const int count = curved ? kBezierVertexCount : 2;
    std::vector<VECTOR2> polyline;
    std::vector<float> depths;
    polyline.reserve(count);
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const VECTOR3 spot = curved ? Bezier3DPoint(t, next) : (next.Position3d() - Position3d()) * t;
        polyline.push_back({spot.x, spot.y});
        if (withValues)
            depths.push_back(spot.z);
    }
    SetSegment(std::move(polyline));
    SetSegmentValues(std::move(depths));
}

void CPset::SetSegment(std::vector<VECTOR2> newVertices)
{
    FreeSegment();
    vertices = std::move(newVertices);
    for (const VECTOR2& v : vertices) {
        boundsMin = {std::min(boundsMin.x, v.x), std::min(boundsMin.y, v.y)};
        boundsMax = {std::max(boundsMax.x, v.x), std::max(boundsMax.y, v.y)};
    }
}

void CPset::SetSegmentValues(std::vector<float> values)
{
    vertexValues = std::move(values);
    valueMin = valueMax = 0.0f;
    for (const float value : vertexValues) {
        valueMin = std::min(valueMin, value);
        valueMax = std::max(valueMax, value);
    }
}

void CPset::FreeSegment()
{
    vertices.clear();
    vertexValues.clear();
    boundsMin = boundsMax = {0.0f, 0.0f};
    valueMin = valueMax = 0.0f;
}

VECTOR2 CPset::Bezier2DPoint(float t, const CBezierPoint& next) const
{
    const VECTOR2 end = next.position - position;
    return CubicBezier(t, outHandle * factor, end + next.inHandle * factor, end);
}

VECTOR3 CPset::Bezier3DPoint(float t, const CBezierPoint& next) const
{
    const VECTOR2 flat = Bezier2DPoint(t, next);
    const float endZ = next.positionZ - positionZ;
    return {flat.x, flat.y, CubicBezier(t, outHandleZ * factor, endZ + next.inHandleZ * factor, endZ)};
}

float CPset::FindNearestParameter(const VECTOR2& query, const CBezierPoint& next) const
{
    constexpr int kPasses = 5;
    constexpr int kChords = 30;
    const auto spotAt = [&](float t) { return position + Bezier2DPoint(t, next); };

    float low = 0.0f;
    float high = 1.0f;
    for (int pass = 0; pass < kPasses; ++pass) {
        const float step = (high - low) / kChords;
        const float passEnd = high;
        float nearest = std::numeric_limits<float>::max();
        float from = low;
        for (int chord = 0; chord < kChords; ++chord) {
            const float to = chord + 1 < kChords ? from + (step - step / kChords) : passEnd;
            const float distance = PointSegmentDistance(query, spotAt(from), spotAt(to));
            if (distance < nearest) {
                nearest = distance;
                low = from;
                high = to;
            }
            from = to;
        }
    }

    const float middle = low + (high - low) / 2.0f;
    return std::ranges::min({high, middle, low}, {}, [&](float t) { return Distance(query, spotAt(t)); });
}

CPset::Extent CPset::GetSubsegmentRect(int vertex) const
{
    const VECTOR2& a = vertices[vertex];
    const VECTOR2& b = vertex + 1 < std::ssize(vertices) ? vertices[vertex + 1] : a;
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

VECTOR2 CubicBezier(float t, const VECTOR2& control1, const VECTOR2& control2, const VECTOR2& end)
{
    return {CubicBezier(t, control1.x, control2.x, end.x), CubicBezier(t, control1.y, control2.y, end.y)};
}

VECTOR3 CubicBezier(float t, const VECTOR3& control1, const VECTOR3& control2, const VECTOR3& end)
{
    return {CubicBezier(t, control1.x, control2.x, end.x), CubicBezier(t, control1.y, control2.y, end.y),
            CubicBezier(t, control1.z, control2.z, end.z)};
}

float PointSegmentDistance(const VECTOR2& point, const VECTOR2& a, const VECTOR2& b)
{
    const VECTOR2 along = b - a;
    const float length = along.Length();
    if (length > 0.0f && Between(point.x, a.x, b.x) && Between(point.y, a.y, b.y))
        return std::abs(along.x * (point.y - a.y) - along.y * (point.x - a.x)) / length;
    return std::min(Distance(point, a), Distance(point, b));
}

}  // namespace Zuverida
