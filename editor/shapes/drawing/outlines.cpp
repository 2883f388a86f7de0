#include "editor/shapes/drawing/outlines.h"

#include "engine/model/shapes/geometric_shapes.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// The edges of a sector are never shorter than this, so that they show on a ring without width.
constexpr float kShortestEdge = 6;
constexpr float kSquareFanRadius = 15;
constexpr float kRingMarkerGap = 0.25f;
constexpr float kPerimeterMarkerReach = 8;
constexpr float kSmallestSize = 0.1f;
/// A finer grid is shown by evenly chosen cells, no more than this many in all, which keeps a frame cheap. It is more
/// than the counts that the emitter window offers give in a plane, and 12 along each side in space.
constexpr int kMostCellsShown = 2048;

/// The ends of the range, and between them the angles at which a rectangle has its corners.
std::vector<float> ListCornerAngles(const DrawnRange& range, VECTOR2 half)
{
    const std::vector<float> arc = ListArcAngles(range);
    const auto corner = static_cast<float>(std::atan2(std::abs(half.y), std::abs(half.x)) * RAD_TO_DEG);
    const float firstHalfTurn = std::floor(arc.front() / 180);
    const int halfTurns = TruncateToInt((arc.back() - arc.front()) / 180) + 2;

    std::vector<float> angles{arc.front()};
    for (int index = 0; index < halfTurns; ++index) {
        for (const float offset : {corner, 180 - corner}) {
            const float angle = (firstHalfTurn + static_cast<float>(index)) * 180 + offset;
            if (angle > arc.front() && angle < arc.back())
                angles.push_back(angle);
        }
    }
    angles.push_back(arc.back());
    return angles;
}

/// How many cells each side may show at most.
int GetMostCellsShown(const std::array<int, 3>& cells)
{
    const auto countShown = [&](int most) {
        std::int64_t shown = 1;
        for (const int count : cells)
            shown *= std::clamp(count, 1, most);
        return shown;
    };
    int most = std::clamp(std::ranges::max(cells), 2, kMostCellsShown);
    while (most > 2 && countShown(most) > kMostCellsShown)
        --most;
    return most;
}

/// Where the cells of a grid lie along one side.
std::vector<float> ListCellPlaces(int cells, float half, int most)
{
    if (cells < 2)
        return {0};
    const int shown = std::min(cells, most);
    std::vector<float> places;
    for (int index = 0; index < shown; ++index) {
        const int cell = index * (cells - 1) / (shown - 1);
        places.push_back(2 * half * static_cast<float>(cell) / static_cast<float>(cells - 1) - half);
    }
    return places;
}

class SectionDrawer {
public:
    SectionDrawer(const SketchPlane& plane, const CEmiterTypeLib& shape, const ShapeSection& section)
        : plane(plane), shape(shape), section(section), range(section.range), half{section.size.x, section.size.y}
    {
    }

    /// The area between two circles or two squares.
    void AddRing() const;
    /// A whole ellipse or rectangle.
    void AddSolid() const;

private:
    bool IsRound() const
    {
        return shape.GetTypeCode() == ShapeKind::Circle || shape.GetTypeCode() == ShapeKind::Ellipse;
    }
    VECTOR2 PointAt(float degrees, VECTOR2 size) const;
    void AddArc(const DrawnRange& arc, VECTOR2 size, Gpu::Argb colour) const;
    void AddWholeOutline(VECTOR2 size, Gpu::Argb colour) const;
    void AddSectorEdges(VECTOR2 inner, VECTOR2 outer) const;
    void AddSolidMarkers(bool perimeter) const;
    void AddGrid() const;

    const SketchPlane& plane;
    const CEmiterTypeLib& shape;
    const ShapeSection& section;
    const DrawnRange& range;
    VECTOR2 half;
};

void SectionDrawer::AddRing() const
{
    const bool round = IsRound();
    const float first = round ? std::min(half.x, half.y) : half.x;
    const float second = round ? std::max(half.x, half.y) : half.y;
    if (!section.cutsSector) {
        for (const float size : {first, second})
            AddWholeOutline({size, size}, range.GetArcColour());
        const float smaller = std::min(first, second);
        return AddRangeFan(plane, range,
                           round ? GetCentreFanRadius(smaller) : GetCentreFanRadius(smaller, kSquareFanRadius),
                           FanArc::Dashed);
    }

    const float edgeStart = round && second - first < kShortestEdge ? first - kShortestEdge : first;
    AddSectorEdges({edgeStart, edgeStart}, {second, second});
    for (const float size : {first, second})
        AddArc(range, {size, size}, range.GetArcColour());
    const auto pointAt = [this](float degrees, float size) { return PointAt(degrees, {size, size}); };
    AddSpreadMarkers(plane, range, edgeStart, second, pointAt, kRingMarkerGap);
}

void SectionDrawer::AddSolid() const
{
    const bool perimeter = static_cast<const CEmiterTypeElipseLib&>(shape).perimeter;
    if (!perimeter && section.cells != decltype(section.cells){})
        return AddGrid();

    const bool bornOnOutline = perimeter && (range.count == 0 || !section.cutsSector);
    const Gpu::Argb colour = bornOnOutline ? kMarkColour : range.GetArcColour();
    if (section.cutsSector) {
        AddSectorEdges({}, half);
        AddArc(range, half, colour);
        AddSolidMarkers(perimeter);
    } else {
        AddWholeOutline(half, colour);
        AddRangeFan(plane, range, GetCentreFanRadius(std::min(half.x, half.y)), FanArc::Dashed);
    }
}

VECTOR2 SectionDrawer::PointAt(float degrees, VECTOR2 size) const
{
    // A circle's own outline counts its angles from the bottom.
    return shape.GetTypeCode() == ShapeKind::Circle ? PointTowards(degrees, size.x)
                                                    : shape.GetOutlinePoint2d(degrees, size.x, size.y);
}

void SectionDrawer::AddArc(const DrawnRange& arc, VECTOR2 size, Gpu::Argb colour) const
{
    const std::vector<float> angles = IsRound() ? ListArcAngles(arc) : ListCornerAngles(arc, size);
    for (std::size_t index = 1; index < angles.size(); ++index)
        plane.AddLine(PointAt(angles[index - 1], size), PointAt(angles[index], size), colour);
}

void SectionDrawer::AddWholeOutline(VECTOR2 size, Gpu::Argb colour) const
{
    if (IsRound())
        AddArc({.to = 360}, size, colour);
    else
        plane.AddRectangle(size, colour);
}

void SectionDrawer::AddSectorEdges(VECTOR2 inner, VECTOR2 outer) const
{
    plane.AddLine(PointAt(range.GetStart(), inner), PointAt(range.GetStart(), outer), range.startColour);
    plane.AddLine(PointAt(range.GetEnd(), outer), PointAt(range.GetEnd(), inner), range.endColour);
}

void SectionDrawer::AddSolidMarkers(bool perimeter) const
{
    const float reach = kPerimeterMarkerReach * section.scale;
    const float inner = perimeter ? std::max(half.x - reach, kSmallestSize) : kSmallestSize;
    const float aspect = half.y / std::max(half.x, kSmallestSize);
    AddSpreadMarkers(plane, range, inner, perimeter ? half.x + reach : half.x, [&](float degrees, float size) {
        return PointAt(degrees, {size, size * aspect});
    });
}

void SectionDrawer::AddGrid() const
{
    plane.AddRectangle(half, range.GetArcColour());

    DrawnRange fan = range;
    fan.count = 0;
    if (!section.cutsSector)
        std::tie(fan.from, fan.to) = std::pair(0.0f, 360.0f);
    // Past one turn the arc of a cell looks the same and would cost as much again in each, so only its chords stop
    // there; the edges still show where the range ends.

    const auto [columns, rows, layers] = section.cells;
    const int most = GetMostCellsShown(section.cells);
    for (const float x : ListCellPlaces(columns, half.x, most))
        for (const float y : ListCellPlaces(rows, half.y, most))
            for (const float z : ListCellPlaces(layers, section.size.z, most))
                AddRangeFan(plane.MovedTo({x, y, z}), fan, section.cellFanRadius, FanArc::Dashed, 360);
}

}  // namespace

void AddSection(const SketchPlane& plane, const CEmiterTypeLib& shape, const ShapeSection& section)
{
    const SectionDrawer drawer(plane, shape, section);
    if (shape.GetTypeCode() == ShapeKind::Circle || shape.GetTypeCode() == ShapeKind::Square)
        drawer.AddRing();
    else
        drawer.AddSolid();
}

float GetCentreFanRadius(float halfSize, float least)
{
    return std::max(halfSize / 1.7f, least);
}

}  // namespace Zuverida
