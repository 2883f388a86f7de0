#pragma once

#include "engine/base/math.h"

#include <optional>
#include <variant>

namespace Zuverida {

enum class BirthZoneKind { None, Rectangle, Circle, Box, Sphere, Last = Sphere };

/// The region of the scene outside which an emitter's newborn particles are dropped.
struct BirthZoneSettings {
    BirthZoneKind kind = BirthZoneKind::None;
    VECTOR3 offset;  ///< from the emitter to a rectangle's or box's first corner, or to the centre
    VECTOR3 size;    ///< width, height, depth
    float radius = 0;
};

struct CBirthAlways {
    bool Accepts(const VECTOR3&) const { return true; }
};

/// Refuses every particle, and so lets the engine learn where one would be born without keeping it.
struct CBirthNever {
    std::optional<VECTOR3> lastPosition;  ///< in the emitter's space

    bool Accepts(const VECTOR3&) const { return false; }
};

/// Covers whole pixels: a width of 10 runs from 0 to 9, both included.
struct CBirthRectangle {
    VECTOR3 low;
    VECTOR3 high;

    bool Accepts(const VECTOR3& point) const;
};

struct CBirthParallelepiped : CBirthRectangle {
    bool Accepts(const VECTOR3& point) const;
};

struct CBirthCircle {
    VECTOR3 centre;
    double radiusSquared = 0;

    bool Accepts(const VECTOR3& point) const;
};

struct CBirthSphere : CBirthCircle {
    bool Accepts(const VECTOR3& point) const;
};

using BirthZone =
    std::variant<CBirthAlways, CBirthNever, CBirthRectangle, CBirthParallelepiped, CBirthCircle, CBirthSphere>;

/// The zone of an emitter that stands at `position`. An unknown kind accepts everything.
BirthZone PrepareBirthZone(const BirthZoneSettings& settings, const VECTOR3& position);

}  // namespace Zuverida
