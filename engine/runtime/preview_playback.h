#pragma once

// Playing an emitter frame by frame along a timeline, and placing it without simulating: what a preview needs.

namespace Zuverida {

class CDoruvEmitter;

/// The timeline that a preview plays along. Times are seconds.
class PreviewTimeline {
public:
    virtual ~PreviewTimeline() = default;

    virtual double GetTime() const = 0;
    virtual double GetFrameDuration() const = 0;
    virtual int GetFrameCount() const = 0;
    virtual int TimeToFrame(double time) const = 0;
    virtual void Advance(double seconds) = 0;
    /// The step that reaches the last frame was cut to one frame.
    virtual void OnStepShortened() {}
};

/// Advances one part by a step, or by what is left of the way to its interval 1.
/// @return whether it is still short of that.
bool StepTowardsInterval1(CDoruvEmitter& part);

/// One step of a preview: towards interval 1 while the effect is short of it, else to the next frame. With `catchUp`
/// the step is the effect's own and not the timeline's.
/// @return whether there are further steps to take.
bool UpdateToTimelineFrame(CDoruvEmitter& emitter, PreviewTimeline& timeline, bool catchUp);

/// Moves an emitter and its parts, particles included, to where their tracks have them at a time in seconds. Their
/// clocks do not change.
void PlaceAtSceneTime(CDoruvEmitter& emitter, double seconds);

/// Puts an emitter and its parts at the placements stored in their items.
void ApplyItemPlacement(CDoruvEmitter& emitter);

}  // namespace Zuverida
