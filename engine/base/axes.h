#pragma once

#include "engine/base/math.h"

#include <array>
#include <cstdint>

namespace Zuverida {

/// One of the ways to reorder and flip the three axes.
struct AxisConversion {
    /// The component of the argument that lands in x, y and z, and the sign that it gets.
    std::array<std::uint8_t, 3> source;
    VECTOR3 sign;

    constexpr VECTOR3 operator()(const VECTOR3& v) const
    {
        const float components[] = {v.x, v.y, v.z};
        return {components[source[0]] * sign.x, components[source[1]] * sign.y, components[source[2]] * sign.z};
    }

    /// The component (0 to 2) in which `axis` lands.
    constexpr int MapAxis(int axis) const { return source[0] == axis ? 0 : source[1] == axis ? 1 : 2; }
};

inline constexpr int kAxisConventionCount = 48;

/// Entry 6 * s + p negates the components of sign pattern s, then places them in order p. Entry 0 changes nothing.
extern const std::array<AxisConversion, kAxisConventionCount> AxisConversionTable;

/// The entries for vectors that come from the host and that go to it. They are process-wide, undo each other, and
/// change only through `SetAxisConvention`.
inline int AxisInputIndex = 0;
inline int AxisOutputIndex = 0;

/// False, with nothing changed, for a number outside the table.
bool SetAxisConvention(int convention);

/// From the engine's axes to the host's.
[[nodiscard]] inline VECTOR3 ConvertAxesBack(const VECTOR3& v)
{
    return AxisOutputIndex == 0 ? v : AxisConversionTable[AxisOutputIndex](v);
}

/// From the host's axes to the engine's.
[[nodiscard]] inline VECTOR3 ConvertAxes(const VECTOR3& v)
{
    return AxisInputIndex == 0 ? v : AxisConversionTable[AxisInputIndex](v);
}

inline constexpr std::array<VECTOR3, 6> AxisDirectionTable = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};

/// `index` is 0 to 5.
constexpr VECTOR3 GetAxisDirection(int index)
{
    return AxisDirectionTable[index];
}

}  // namespace Zuverida
