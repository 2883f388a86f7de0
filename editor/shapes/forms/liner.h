#pragma once

// The line manipulator: screen-space line items that are drawn and hit-tested, and the search that moves a 3D
// position along one axis so that its picture follows the pointer.

#include "engine/base/math.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Zuverida {

struct LINE_ITEM {
    /// 0 is never hit.
    int id = 0;
    /// 0xAARRGGBB.
    std::uint32_t colour = 0;
    std::uint32_t activeColour = 0;
    VECTOR2 p0, p1;
};

inline constexpr int kAxisX = 100, kAxisY = 101, kAxisZ = 102;
/// A point of a 3D key path: 10000 + 9 x point + 3 x type + axis; type 0 the point, 1 its in-handle, 2 its out-handle.
inline constexpr int kPathItemBase = 10000;

struct PATH_ITEM {
    int point = -1;
    int type = 0;
    int axis = kAxisX;
};
PATH_ITEM DecodePathItem(int id);
inline int EncodePathItem(int point, int type, int axis)
{
    return kPathItemBase + 9 * point + 3 * type + (axis - kAxisX);
}

class CLiner {
public:
    using Projector = std::function<VECTOR2(const VECTOR3&)>;

    void Reset() { items.clear(); }
    LINE_ITEM& AddItem() { return items.emplace_back(); }
    const std::vector<LINE_ITEM>& GetItems() const { return items; }
    bool HasItems() const { return !items.empty(); }

    /// The nearest item within 3 pixels, or 0.
    int HitTest(float x, float y) const;
    /// Axis lines from the picture of `position`, `length` pixels long, with ids `idBase` to `idBase` + 2.
    void BuildAxes(const VECTOR3& position, int idBase, float length, const Projector& project, int active);

    /// The displacement along an axis (100 x, 101 y, 102 z) from `start` whose picture lies nearest to that of
    /// `start` moved by `pixels`.
    static VECTOR3 DragAlongAxis(int axis, VECTOR2 pixels, const VECTOR3& start, const Projector& project);

private:
    std::vector<LINE_ITEM> items;
};

}  // namespace Zuverida
