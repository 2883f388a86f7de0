#pragma once

#include <cstdint>

namespace Zuverida {

/// In 3D these are a sphere, a plane and a box.
enum class ObstacleForm : std::int32_t { Circle, Segment, Rectangle, Last = Rectangle };

}  // namespace Zuverida
