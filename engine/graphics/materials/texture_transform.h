#pragma once

#include "engine/base/math.h"

#include <array>
#include <span>
#include <vector>

namespace Zuverida {

class CTrack;
struct MATERIAL_FRAME;

/// Top left, top right, bottom right, bottom left.
using QuadCoordinates = std::array<VECTOR2, 4>;

/// What a renderer keeps between particles, so that a sine is computed only when the angle changes.
struct MATERIAL_STEP_CONTEXT {
    float radians = std::numeric_limits<float>::quiet_NaN();
    SinCos turn;
};

/// One of the four quantities of a TextureTransform over time. A rotation is radians in x; a scale multiplies the
/// coordinates.
struct TransformStep {
    enum class Source { None, Constant, Rate, Table };

    Source source = Source::None;
    VECTOR2 value;               ///< The constant, or the change per second.
    std::vector<VECTOR2> table;  ///< Spread over `lengthMs`, and repeated.
    int lengthMs = 0;

    bool IsSet() const { return source != Source::None; }
    VECTOR2 At(int timeMs) const;
};

/// A layer's transform keys, compiled so that moving a particle's texture coordinates takes at most four table
/// look-ups. Applying it neither allocates nor touches the keys.
///
/// The coordinates that come out span 0 to 1 over the picture, which therefore needs an atlas page to itself.
class TextureTransform {
public:
    /// Leaves coordinates as they are.
    TextureTransform() = default;
    /// With `inPercent`, positions and anchors are per cent of the picture's size, otherwise pixels.
    TextureTransform(CTrack& track, bool inPercent);

    bool IsEmpty() const { return empty; }

    QuadCoordinates ApplyToQuad(MATERIAL_STEP_CONTEXT& context, int timeMs, const MATERIAL_FRAME& frame) const;
    /// Writes `out[i]` from `source[i]` for each listed i, all of which must be in range.
    void ApplyToMesh(MATERIAL_STEP_CONTEXT& context, int timeMs, std::span<const int> indices,
                     std::span<const VECTOR2> source, std::span<VECTOR2> out, const MATERIAL_FRAME& frame) const;

private:
    struct Pose;

    Pose GetPose(MATERIAL_STEP_CONTEXT& context, int timeMs, const MATERIAL_FRAME& frame) const;
    void FillTables(CTrack& track);

    TransformStep position, anchor, rotation, scale;
    bool percentUnits = true;
    bool empty = true;
};

}  // namespace Zuverida
