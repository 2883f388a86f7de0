#pragma once

#include "engine/base/math.h"

#include <string_view>

namespace Zuverida {

/// One of 1024 unit vectors that are the same in every run; the index wraps. Leaves the generator alone.
const VECTOR3& GetRandomDirection(unsigned index);

// The shader constants that the engine fills by itself: picture rectangles and the values of user curves.

inline constexpr int kAutomaticConstantCount = 32;
inline constexpr std::string_view kRectConstantType = "UV_RECT";
inline constexpr std::string_view kCurveConstantType = "DIAGRAM_CONST";

/// "_sm_uuv0" and so on; empty for a bad index. The text ends in a zero and lasts as long as the process.
const char* GetRectConstantName(int index);
/// Likewise "_sm_const0" and so on.
const char* GetCurveConstantName(int index);

}  // namespace Zuverida
