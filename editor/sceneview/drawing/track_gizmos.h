#pragma once

// The line gizmos of the obstacle, wind and camera tracks of a timeline, at its current frame, for the 3D scene.

#include "editor/sceneview/drawing/line_list.h"

namespace Zuverida {

class CTimeline;

inline constexpr Gpu::Argb kGizmoColour = 0xFFD0D0D0;
inline constexpr Gpu::Argb kCameraBodyColour = 0xFFD0D000, kCameraLensColour = 0xFF00D000,
                           kCameraSightColour = 0xFF00D0D0;
inline constexpr Gpu::Argb kAnchorMarkColour = 0xFF00DF60;

/// In scene units. A track that is switched off shows nothing.
void AddTrackGizmos(LineList& lines, CTimeline& timeline);

}  // namespace Zuverida
