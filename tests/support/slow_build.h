#pragma once

// Bounds on what a user waits for hold in the optimised build; a sanitized or unoptimised build runs several times
// slower, so its tests allow it that much longer.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
inline constexpr int kSlowBuildFactor = 1;
#else
inline constexpr int kSlowBuildFactor = 3;
#endif
