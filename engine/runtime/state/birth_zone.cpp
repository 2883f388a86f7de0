#include "engine/runtime/state/birth_zone.h"

namespace Zuverida {
namespace {

double Square(double value)
{
    return value * value;
}

}  // namespace

bool CBirthRectangle::Accepts(const VECTOR3& point) const
{
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
}

bool CBirthParallelepiped::Accepts(const VECTOR3& point) const
{
    return CBirthRectangle::Accepts(point) && point.z >= low.z && point.z <= high.z;
}

bool CBirthCircle::Accepts(const VECTOR3& point) const
{
    const VECTOR3 offset = point - centre;
    return Square(offset.x) + Square(offset.y) <= radiusSquared;
}

bool CBirthSphere::Accepts(const VECTOR3& point) const
{
    const VECTOR3 offset = point - centre;
    return Square(offset.x) + Square(offset.y) + Square(offset.z) <= radiusSquared;
}

BirthZone PrepareBirthZone(const BirthZoneSettings& settings, const VECTOR3& position)
{
    const VECTOR3 anchor = settings.offset + position;
    // The far bound lies one short of the size, so a size below 1 (or negative) bounds nothing.
    const CBirthRectangle rectangle{anchor, anchor + settings.size - VECTOR3{1, 1, 1}};
    const CBirthCircle circle{anchor, Square(settings.radius)};
    switch (settings.kind) {
    case BirthZoneKind::Rectangle:
        return rectangle;
    case BirthZoneKind::Circle:
        return circle;
    case BirthZoneKind::Box:
        return CBirthParallelepiped{rectangle};
    case BirthZoneKind::Sphere:
        return CBirthSphere{circle};
    case BirthZoneKind::None:
        break;
    }
    return CBirthAlways{};
}

}  // namespace Zuverida
