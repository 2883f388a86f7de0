#pragma once

namespace Zuverida {

class CParticlesDoc;
class CTimeline;
class CTrack;

/// The track that a new mask goes to: the only selected track of the timeline, or its only track. Null when neither
/// is, or when that track has no frame to cut (a camera).
CTrack* GetMaskTarget(CTimeline& timeline);

/// Gives `track` a new mask of its size, named "Mask" and the lowest free number, as one undo step. The mask starts
/// without keys; its outline is the track's rectangle until it gets some.
void AddMaskAsStep(CParticlesDoc& document, CTrack& track);

/// The track that a new wind group goes to: the only selected track of the timeline, or its only track. Null when
/// neither is, or when that track has its winds already.
CTrack* GetWindTarget(CTimeline& timeline);

/// Gives `track` a wind group after its masks, as one undo step.
void AddWindAsStep(CParticlesDoc& document, CTrack& track);

}  // namespace Zuverida
