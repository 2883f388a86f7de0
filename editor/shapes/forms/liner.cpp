#include "editor/shapes/forms/liner.h"

#include "editor/shapes/forms/form.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Zuverida {
namespace {

constexpr std::uint32_t kAxisColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
constexpr std::uint32_t kScreenRingColour = 0xFF80FFFF, kSweptColour = 0xFFFF0000, kPointerColour = 0xFF80FFFF;

Axis AxisOfRing(int ring)
{
    return static_cast<Axis>(ring - kRingX);
}

/// Into (-180, 180].
float ShortTurn(float degrees)
{
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180)
        degrees -= 360;
    else if (degrees <= -180)
        degrees += 360;
    return degrees;
}

}  // namespace

PATH_ITEM DecodePathItem(int id)
{
    const int a = id - kPathItemBase;
    if (a < 0)
        return {};
    return {a / 9, (a % 9) / 3, a % 3 + kAxisX};
}

void CLiner::Reset()
{
    items.clear();
    std::ranges::fill(ranges, Range{});
    activeItem = 0;
}

std::uint32_t CLiner::DrawnColour(const LINE_ITEM& item) const
{
    if (item.id != 0 && item.id == activeItem)
        return item.activeColour | 0xFF000000;
    return (item.colour & 0x00FFFFFF) | 0x80000000;
}

int CLiner::HitTest(float x, float y) const
{
    int best = 0;
    double nearest = 3;
    for (const LINE_ITEM& item : items) {
        if (item.id == 0)
            continue;
        const FRECT box{std::min(item.p0.x, item.p1.x) - 4, std::min(item.p0.y, item.p1.y) - 4,
                        std::max(item.p0.x, item.p1.x) + 4, std::max(item.p0.y, item.p1.y) + 4};
        if (!Contains(box, x, y))
            continue;
        const double distance = LineDistance({x, y}, item.p0, item.p1);
        if (distance <= nearest && (best == 0 || distance < nearest)) {
            nearest = distance;
            best = item.id;
        }
    }
    return best;
}

void CLiner::BuildAxes(const VECTOR3& position, int idBase, float length, const Projector& project, int active)
{
    const VECTOR2 origin = project(position);
    // Each axis as the view shows a short piece of it: its direction on the screen, and how much of it the view
    // foreshortens. Three axes at right angles show, squared and summed, twice the square of a piece that lies across
    // the view, whatever the zoom or the distance: so an axis across the view is `length` pixels long, one that points
    // at the viewer shorter, as at any distance.
    constexpr float kPiece = 10;
    VECTOR2 pieces[3];
    float sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
        VECTOR3 unit;
        unit[axis] = kPiece;
        pieces[axis] = project(position + unit) - origin;
        sum += pieces[axis].x * pieces[axis].x + pieces[axis].y * pieces[axis].y;
    }
    const float across = std::sqrt(sum / 2);
    if (active >= idBase && active < idBase + 3)
        activeItem = active;
    for (int axis = 0; axis < 3; ++axis) {
        const VECTOR2 direction = across > 0 ? pieces[axis] / across : VECTOR2{};
        LINE_ITEM& item = AddItem();
        item.id = idBase + axis;
        item.colour = item.id == active ? kActiveItemColour : kAxisColours[axis];
        item.activeColour = kActiveItemColour;
        item.p0 = origin;
        item.p1 = origin + direction * length;
    }
}

CLiner::Range* CLiner::RangeOf(int ring)
{
    return ring >= kScreenRing && ring <= kRingZ ? &ranges[ring - kScreenRing] : nullptr;
}

const CLiner::Range* CLiner::RangeOf(int ring) const
{
    return ring >= kScreenRing && ring <= kRingZ ? &ranges[ring - kScreenRing] : nullptr;
}

void CLiner::AddArc(int id, float from, float to, std::uint32_t colour, const std::function<VECTOR2(float)>& place)
{
    if (std::abs(to - from) > 360) {
        from = 0;
        to = 360;
    }
    if (to < from)
        std::swap(from, to);
    Range* range = id ? RangeOf(id) : nullptr;
    if (range)
        *range = {static_cast<int>(items.size()), 0};
    VECTOR2 previous = place(from);
    for (float a = from; a < to;) {
        const float next = std::min(a + kRingStep, to);
        const VECTOR2 point = place(next);
        LINE_ITEM& item = AddItem();
        item.id = id;
        item.colour = colour;
        item.activeColour = kActiveItemColour;
        item.p0 = previous;
        item.p1 = point;
        previous = point;
        a = next;
        if (range)
            ++range->count;
    }
}

void CLiner::AddPointer(VECTOR2 centre, float length, float angle, std::uint32_t colour)
{
    const float radians = angle * DEG_TO_RAD;
    const VECTOR2 along{std::cos(radians), -std::sin(radians)}, across{-along.y, along.x};
    const VECTOR2 tip = centre + along * length;
    const VECTOR2 back = tip - along * (length / 6);
    const std::array<std::pair<VECTOR2, VECTOR2>, 3> lines = {
        {{centre, tip}, {tip, back + across * (length / 12)}, {tip, back - across * (length / 12)}}};
    for (const auto& [a, b] : lines) {
        LINE_ITEM& item = AddItem();
        item.colour = item.activeColour = colour;
        item.p0 = a;
        item.p1 = b;
    }
}

VECTOR3 CLiner::RingPoint(int ring, float degrees)
{
    if (ring == kScreenRing) {
        const float radians = degrees * DEG_TO_RAD;
        return {std::cos(radians), -std::sin(radians), 0};
    }
    // A point off the ring's axis, turned about it by `degrees` as `TurnAboutRing` turns the object.
    const int axis = ring - kRingX;
    VECTOR3 start;
    start[(axis + 1) % 3] = 1;
    return MatrixFromQuaternion3(RotateAroundAxis({}, degrees, AxisOfRing(ring))).TransformVector(start);
}

QUATERNION CLiner::TurnAboutRing(const QUATERNION& orientation, int ring, float degrees)
{
    if (ring < kRingX || ring > kRingZ || degrees == 0)
        return orientation;
    // First the turn in the object's own frame, then the object's orientation.
    const MATRIX4 turned =
        MatrixFromQuaternion(RotateAroundAxis({}, degrees, AxisOfRing(ring))) * MatrixFromQuaternion(orientation);
    return QuaternionNormalize(QuaternionFromMatrix(turned));
}

void CLiner::BuildScreenRing(VECTOR2 centre, float angle, bool active, float scale)
{
    const float radius = kRingRadius * scale;
    const auto place = [centre, radius](float degrees) {
        const VECTOR3 p = RingPoint(kScreenRing, degrees);
        return centre + VECTOR2{p.x, p.y} * radius;
    };
    if (active && activeRing == kScreenRing)
        activeItem = kScreenRing;
    AddArc(kScreenRing, 0, 360, active && activeRing == kScreenRing ? kActiveItemColour : kScreenRingColour, place);
    AddPointer(centre, radius * 1.5f, angle, kPointerColour);
    // While it turns, the ring shows over itself the arc swept since the press, and a second pointer where the
    // object stood then.
    if (active && activeRing == kScreenRing && rotationValue != startValue) {
        AddArc(0, startValue, startValue + ShortTurn(rotationValue - startValue), kSweptColour, place);
        AddPointer(centre, radius * 1.5f, startValue, kSweptColour);
    }
}

void CLiner::BuildRotationRings(const VECTOR3& position, const QUATERNION& orientation, float radius,
                                const Projector& project)
{
    const Matrix3 frame = MatrixFromQuaternion3(orientation);
    const auto at = [&](int ring, float degrees, float scale) {
        return project(position + frame.TransformVector(RingPoint(ring, degrees)) * (radius * scale));
    };
    for (int ring = kRingX; ring <= kRingZ; ++ring) {
        const bool turning = activeRing == ring;
        if (turning)
            activeItem = ring;
        const std::uint32_t colour = kAxisColours[ring - kRingX];
        AddArc(ring, 0, 360, turning ? kActiveItemColour : colour, [&](float degrees) { return at(ring, degrees, 1); });
        // Angles along a ring are the object's own: its zero is where the object's next axis crosses the ring, and a
        // turn moves it on. The arc swept since the press lies over the ring and runs from where the object stood,
        // not from the press.
        const float now = turning ? rotationValue - startValue : 0;
        if (turning && now != 0)
            AddArc(0, 0, now, kSweptColour, [&](float degrees) { return at(ring, degrees, 1); });
        // The tick across the ring shows where the object stands on it now.
        LINE_ITEM& tick = AddItem();
        tick.colour = tick.activeColour = colour;
        tick.p0 = at(ring, now, 0.8f);
        tick.p1 = at(ring, now, 1.2f);
    }
    AddSpacePointer(position, frame, radius * 1.8f, project);
}

void CLiner::AddSpacePointer(const VECTOR3& position, const Matrix3& frame, float length, const Projector& project)
{
    // Along the object's own x axis, with a pair of barbs in each of its two other planes.
    const VECTOR3 along = frame.TransformVector({1, 0, 0}), up = frame.TransformVector({0, 1, 0}),
                  side = frame.TransformVector({0, 0, 1});
    const VECTOR3 tip = position + along * length, back = tip - along * (length / 6);
    const std::array<std::pair<VECTOR3, VECTOR3>, 5> lines = {{{position, tip},
                                                               {tip, back + up * (length / 12)},
                                                               {tip, back - up * (length / 12)},
                                                               {tip, back + side * (length / 12)},
                                                               {tip, back - side * (length / 12)}}};
    for (const auto& [a, b] : lines) {
        LINE_ITEM& item = AddItem();
        item.colour = item.activeColour = kPointerColour;
        item.p0 = project(a);
        item.p1 = project(b);
    }
}

float CLiner::AngleAt(int ring, float x, float y) const
{
    const Range* range = RangeOf(ring);
    if (!range || range->count == 0)
        return 0;
    const VECTOR2 p{x, y};
    int nearest = -1;
    float best = std::numeric_limits<float>::max(), along = 0;
    for (int i = 0; i < range->count; ++i) {
        const LINE_ITEM& item = items[range->start + i];
        const VECTOR2 d = item.p1 - item.p0;
        const float length2 = d.x * d.x + d.y * d.y;
        const float t =
            length2 > 0 ? std::clamp(((p.x - item.p0.x) * d.x + (p.y - item.p0.y) * d.y) / length2, 0.0f, 1.0f) : 0.0f;
        const float distance = (item.p0 + d * t - p).Length();
        if (distance < best) {
            best = distance;
            nearest = i;
            along = t;
        }
    }
    return (static_cast<float>(nearest) + along) * kRingStep;
}

void CLiner::BeginRotation(int ring, float x, float y, float value)
{
    activeRing = ring;
    startValue = rotationValue = value;
    followed = 0;
    previousRingAngle = AngleAt(ring, x, y);
}

float CLiner::DragRotation(float x, float y)
{
    if (!RangeOf(activeRing))
        return 0;
    const float at = AngleAt(activeRing, x, y);
    followed += ShortTurn(at - previousRingAngle);
    previousRingAngle = at;
    // Within 3 degrees of a multiple of 45 the value keeps to it; the pointer's own turn is kept, so that it leaves
    // the multiple again as soon as it is further away.
    float value = startValue + followed;
    const float multiple = std::round(value / 45) * 45;
    if (std::abs(value - multiple) <= 3)
        value = multiple;
    const float change = value - rotationValue;
    rotationValue = value;
    return change;
}

VECTOR3 CLiner::DragAlongAxis(int axis, VECTOR2 pixels, const VECTOR3& start, const Projector& project)
{
    const int index = axis - kAxisX;
    if (index < 0 || index > 2 || (pixels.x == 0 && pixels.y == 0))
        return {};
    const VECTOR2 target = project(start) + pixels;
    const auto distanceAt = [&](float value) {
        VECTOR3 trial = start;
        trial[index] = value;
        return (project(trial) - target).Length();
    };
    const float origin = start[index];
    float value;
    float step;
    if (distanceAt(origin + 10) < distanceAt(origin - 10)) {
        value = origin - 10;
        step = 100;
    } else {
        value = origin + 10;
        step = -100;
    }
    for (int round = 0; round < 5; ++round, step /= 10) {
        float best = std::numeric_limits<float>::max();
        for (int guard = 0; guard < 100000; ++guard) {
            const float d = distanceAt(value);
            if (!(d < best))
                break;
            best = d;
            value += step;
        }
        value -= 2 * step;
    }
    VECTOR3 moved;
    moved[index] = value - origin;
    return moved;
}

}  // namespace Zuverida
