#pragma once

#include "editor/widgets/valuer.h"

namespace Zuverida {

class CKeyArray;
class CTrack;

/// The farthest a place, a size or a strength goes either way.
inline constexpr double kKeyPlaceLimit = 9999.9;
/// A component of a place: of an anchor, a position, a path or one of its handles.
inline constexpr ValuerRange kKeyPlaceRange{ValueKind::OneDecimal, -kKeyPlaceLimit, kKeyPlaceLimit, 1};

/// How one component of a track's key array is shown and dragged: its format, range and step per pixel, the same in
/// the track window's cells and in a key's dialog. A scale's components are 0 to 2; a rotation's 0 is its whole
/// turns, 1 the angle within the turn, and in space 1 to 3 the angles about x, y and z; a wind's direction has its
/// turns and its angle. Others are places.
ValuerRange GetKeyComponentRange(const CTrack& track, const CKeyArray& keys, int component);

}  // namespace Zuverida
