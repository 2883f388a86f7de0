#pragma once

namespace Zuverida {

class CItem2;
class CParticlesDoc;
class CTrackWnd;
class Commands;

/// Puts the transport buttons into the track window's bottom strip: first frame, previous frame, play, next frame,
/// last frame, repeat, the video export of `commands`, and before them the timeline settings, which open the timeline
/// dialog for `getItem`'s timeline.
void AddTrackToolbar(CTrackWnd& window, CParticlesDoc& document, CItem2* (*getItem)(CParticlesDoc&),
                     Commands& commands);

}  // namespace Zuverida
