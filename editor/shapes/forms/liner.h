#pragma once

// The line manipulator: screen-space line items that are drawn and hit-tested, the search that moves a 3D
// position along one axis so that its picture follows the pointer, and the rings that turn an object: one in the
// screen's plane for a flat angle, and one about each of the object's own axes.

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
/// The ring in the screen's plane, and the rings about the object's x, y and z axes.
inline constexpr int kScreenRing = 103, kRingX = 104, kRingY = 105, kRingZ = 106;
inline constexpr std::uint32_t kActiveItemColour = 0xFFFFFF00;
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
    /// Each segment of a ring covers this much of its turn.
    static constexpr float kRingStep = 7.5f;
    /// Pixels at a scale of 1.
    static constexpr float kRingRadius = 45;

    void Reset();
    LINE_ITEM& AddItem() { return items.emplace_back(); }
    const std::vector<LINE_ITEM>& GetItems() const { return items; }
    bool HasItems() const { return !items.empty(); }

    /// The item that a drag holds (an axis or a ring), or 0: the builders take it from what they are told is active.
    int GetActiveItem() const { return activeItem; }
    /// What an item is drawn in: the held item in its active colour at full strength, every other one at half, so
    /// that the scene shows through the manipulator.
    std::uint32_t DrawnColour(const LINE_ITEM& item) const;

    /// The nearest item within 3 pixels, or 0.
    int HitTest(float x, float y) const;
    /// Axis lines from the picture of `position`, `length` pixels long, with ids `idBase` to `idBase` + 2.
    void BuildAxes(const VECTOR3& position, int idBase, float length, const Projector& project, int active);

    /// The displacement along an axis (100 x, 101 y, 102 z) from `start` whose picture lies nearest to that of
    /// `start` moved by `pixels`.
    static VECTOR3 DragAlongAxis(int axis, VECTOR2 pixels, const VECTOR3& start, const Projector& project);

    /// The ring in the screen's plane around `centre`, with a pointer at `angle` (degrees, 0 right, 90 up); while it
    /// is being turned, also the arc swept since the press over the ring and a pointer where it started. Its radius is
    /// `kRingRadius` times `scale` (a form's ring grows with the zoom, as the form does).
    void BuildScreenRing(VECTOR2 centre, float angle, bool active, float scale = 1);
    /// The rings about the axes of an object at `position` turned by `orientation` (as the scene turns a shape:
    /// `MatrixFromQuaternion`), `radius` scene units wide, drawn through `project`; the one being turned also
    /// shows the arc swept since the press, from where the object stood. Each ring has a tick where the object stands
    /// on it, and a pointer shows the object's own x axis. While a ring is turned they are to be laid out as at the
    /// press, so that the pointer's way along the ring is measured on the ring that it grabbed.
    void BuildRotationRings(const VECTOR3& position, const QUATERNION& orientation, float radius,
                            const Projector& project);
    /// The point on one of the rings (103 to 106) at an angle along it; for the rings about the axes that is a
    /// point of the object's own frame, which turns with it.
    static VECTOR3 RingPoint(int ring, float degrees);
    /// Where along a ring, in degrees, a pointer lies: on the ring's nearest segment. 0 for a ring not built.
    float AngleAt(int ring, float x, float y) const;

    /// A press on a ring that turns a value (the flat angle, or the angle about the ring's axis).
    void BeginRotation(int ring, float x, float y, float value);
    /// Follows the pointer along the pressed ring and answers by how many degrees the value turns. It turns the
    /// short way across 0 and 360, and keeps to a multiple of 45 degrees while within 3 of it.
    float DragRotation(float x, float y);
    void EndRotation() { activeRing = 0; }
    int GetActiveRing() const { return activeRing; }
    float GetRotationValue() const { return rotationValue; }
    /// The orientation turned by so many degrees about its own axis of a ring (104 to 106), so that the ring's
    /// point at an angle moves on by that much.
    static QUATERNION TurnAboutRing(const QUATERNION& orientation, int ring, float degrees);

private:
    struct Range {
        int start = -1, count = 0;
    };
    /// Items from `from` to `to` degrees along a circle that `place` lays out; its range is recorded.
    void AddArc(int id, float from, float to, std::uint32_t colour, const std::function<VECTOR2(float)>& place);
    void AddPointer(VECTOR2 centre, float length, float angle, std::uint32_t colour);
    /// The pointer of the rings in space, along the object's own x axis.
    void AddSpacePointer(const VECTOR3& position, const Matrix3& frame, float length, const Projector& project);
    Range* RangeOf(int ring);
    const Range* RangeOf(int ring) const;

    std::vector<LINE_ITEM> items;
    /// The screen ring and the rings about x, y and z.
    Range ranges[4];
    int activeRing = 0;
    int activeItem = 0;
    float startValue = 0, rotationValue = 0;
    /// The pointer's turn along the ring since the press.
    float followed = 0;
    /// Where along the ring the pointer was last.
    float previousRingAngle = 0;
};

}  // namespace Zuverida
