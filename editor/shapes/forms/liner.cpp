#include "editor/shapes/forms/liner.h"

#include "editor/shapes/forms/form.h"

#include <cmath>
#include <limits>

namespace Zuverida {

PATH_ITEM DecodePathItem(int id)
{
    const int a = id - kPathItemBase;
    if (a < 0)
        return {};
    return {a / 9, (a % 9) / 3, a % 3 + kAxisX};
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
    constexpr std::uint32_t kColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    const VECTOR2 origin = project(position);
    for (int axis = 0; axis < 3; ++axis) {
        VECTOR3 unit;
        unit[axis] = 1;
        // The axis's direction on the screen, at a fixed length whatever the distance.
        VECTOR2 direction = project(position + unit * 10) - origin;
        direction.Normalize();
        LINE_ITEM& item = AddItem();
        item.id = idBase + axis;
        item.colour = item.id == active ? 0xFFFFFF00 : kColours[axis];
        item.activeColour = 0xFFFFFF00;
        item.p0 = origin;
        item.p1 = origin + direction * length;
    }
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
