#pragma once

// The line gizmos of the obstacle, wind and camera tracks of a timeline, at its current frame, for the 3D scene.

#include "editor/sceneview/drawing/line_list.h"
#include "engine/tracks/track.h"

namespace Zuverida {

class CTimeline;

inline constexpr Gpu::Argb kGizmoColour = 0xFFD0D0D0;
inline constexpr Gpu::Argb kCameraBodyColour = 0xFFD0D000, kCameraLensColour = 0xFF00D000,
                           kCameraSightColour = 0xFF00D0D0;
inline constexpr Gpu::Argb kAnchorMarkColour = 0xFF00DF60;

/// In scene units. A track that is switched off shows nothing, and a camera only where the scene looks at it from
/// outside.
void AddTrackGizmos(LineList& lines, CTimeline& timeline, const TrackViewing& viewing);

}  // namespace Zuverida
