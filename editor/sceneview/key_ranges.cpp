#include "editor/sceneview/key_ranges.h"

#include "engine/curves/keys/key_array.h"
#include "engine/tracks/track.h"

namespace Zuverida {
namespace {

/// Past 9999 turns either way.
constexpr double kAngleLimit = 3599640;

/// Sizes of obstacles are whole units, a wind's strength has a decimal, a camera's is its angle of view.
ValueKind ScaleFormat(TrackType type)
{
    switch (type) {
    case TrackType::Obstacle:
        return ValueKind::Integer;
    case TrackType::Wind:
        return ValueKind::OneDecimal;
    case TrackType::Camera:
        return ValueKind::DegreesOneDecimal;
    default:
        return ValueKind::Percent;
    }
}

}  // namespace

ValuerRange GetKeyComponentRange(const CTrack& track, const CKeyArray& keys, int component)
{
    switch (keys.GetKind()) {
    case KeyKind::Scale:
        return {ScaleFormat(track.GetType()), 0, kKeyPlaceLimit, 1};
    case KeyKind::Opacity:
        // A camera's is its aspect ratio, which is never 0.
        if (track.GetType() == TrackType::Camera)
            return {ValueKind::Percent, 1, 9999, 1};
        return {ValueKind::Percent, 0, 100, 1};
    case KeyKind::Rotation:
    case KeyKind::WindDirection:
        if (component == 0)
            return {ValueKind::Integer, -9999, 9999, 0.25};
        return {ValueKind::OneDecimal, -kAngleLimit, kAngleLimit, 1};
    default:
        return kKeyPlaceRange;
    }
}

}  // namespace Zuverida
