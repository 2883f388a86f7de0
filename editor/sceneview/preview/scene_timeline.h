#pragma once

#include "engine/curves/keys/key_value.h"
#include "engine/runtime/preview_playback.h"

#include <algorithm>

namespace Zuverida {

class CDoruvEmitter;

/// The timeline of a scene as its emitter is stepped along it, frame by frame: a time in the emitters' own seconds, a
/// frame rate, and the number of frames that the steps may reach. It is a plain value that the scene keeps beside its
/// emitter; the timeline pane's own timeline is not touched.
class SceneTimeline final : public PreviewTimeline {
public:
    SceneTimeline() = default;
    SceneTimeline(double seconds, int framesPerSecond, int frameCount)
        : time(seconds), framesPerSecond(std::max(framesPerSecond, 1)), frameCount(frameCount)
    {
    }

    /// Stands where the visible part of the emitter begins, and goes no frame beyond it: the steps then only take the
    /// emitter on its way to its first interval. That begins at 0 for a group that starts its members at their first
    /// intervals, and at the earliest first interval otherwise.
    static SceneTimeline AtVisibleStart(const CDoruvEmitter& emitter);

    double GetTime() const override { return time; }
    double GetFrameDuration() const override { return 1.0 / framesPerSecond; }
    int GetFrameCount() const override { return frameCount; }
    int TimeToFrame(double seconds) const override { return Zuverida::TimeToFrame(seconds, framesPerSecond); }
    void Advance(double seconds) override { time += seconds; }

private:
    double time = 0;
    int framesPerSecond = 25;
    int frameCount = 0;
};

}  // namespace Zuverida
