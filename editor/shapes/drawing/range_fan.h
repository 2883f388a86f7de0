#pragma once

// How a range of directions is shown: as a fan, and by a marker for each discrete direction.

#include "editor/shapes/drawing/sketch.h"

#include <functional>

namespace Zuverida {

inline constexpr Gpu::Argb kOutlineColour = 0xC0FFFFFF;
inline constexpr Gpu::Argb kMarkColour = 0xFFFF0000;
/// More than the graph of the emission range can span.
inline constexpr float kLongestArc = 8 * 360;

/// Directions in degrees, in either order, with the colours in which they are shown.
struct DrawnRange {
    float from = 0;
    float to = 0;
    /// The number of discrete directions; 0 for none.
    int count = 0;
    bool inward = false;
    bool outward = false;
    /// Of the edges at the smaller and at the larger angle.
    Gpu::Argb startColour = kOutlineColour;
    Gpu::Argb endColour = kOutlineColour;

    float GetStart() const { return std::min(from, to); }
    float GetEnd() const { return std::max(from, to); }
    /// A range of heights has one colour throughout, and discrete heights include both of its ends.
    bool IsVertical() const { return startColour == endColour; }
    Gpu::Argb GetArcColour() const { return IsVertical() ? startColour : kOutlineColour; }
};

/// The point of an outline of some size in a direction.
using OutlinePoint = std::function<VECTOR2(float degrees, float size)>;

/// The angles that cut the arc of a range into short chords, both ends included. There are at least two, and no more
/// than a few turns have, whatever the range.
std::vector<float> ListArcAngles(const DrawnRange& range);

enum class FanArc { Dashed, Solid };

/// A closed fan about the origin, and its markers if the range heads inward or outward. A dashed arc leaves out every
/// other chord. The arc's chords cover no more than `longestArc` degrees from the start; both edges still stand at the
/// range's true ends.
void AddRangeFan(const SketchPlane& plane, const DrawnRange& range, float radius, FanArc arc,
                 float longestArc = kLongestArc);

/// A stroke for each discrete direction, between two sizes of an outline. It fades towards where particles come from.
/// Where they head neither way, it ends short of the outer size by `neutralEndGap`, a share of the distance.
void AddSpreadMarkers(const SketchPlane& plane, const DrawnRange& range, float inner, float outer,
                      const OutlinePoint& pointAt, float neutralEndGap = 0.125f);

}  // namespace Zuverida
