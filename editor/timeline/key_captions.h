#pragma once

#include <string_view>

namespace Zuverida {

class CKeyArray;
class CTrack;

/// The language key of a key array's row caption on its track: what the arrays of obstacles, winds and cameras mean
/// there (an obstacle's scale is its size, a wind's rotation its direction and its scale its strength, a camera's scale
/// its field of view, its opacity its aspect ratio and its anchor its target), else the array's own.
std::string_view GetKeyRowCaption(const CTrack& track, const CKeyArray& keys);
/// Whether a key array's row takes keys on its track: an obstacle has no rotation or size to key, and a wind no
/// position.
bool IsKeyRowUsed(const CTrack& track, const CKeyArray& keys);
/// Whether a key array's row shows on its track: a row that takes keys, and an obstacle's size and turn, whose values
/// its shape is built from; a wind's position row does not show.
bool IsKeyRowShown(const CTrack& track, const CKeyArray& keys);

}  // namespace Zuverida
