#pragma once

#include "editor/sceneview/cache/state_file.h"

#include <functional>
#include <memory>

namespace Zuverida {

class CDoruvEmitter;
struct RuntimeEnvironment;

/// Shows an emitter track's emitter at any frame of its timeline. A private copy of the emitter is simulated frame by
/// frame; its state after every frame is stored once, so a frame that was simulated before costs one load and a later
/// one only the frames beyond the last stored. The cache also learns how the emitter repeats: it loops from its
/// working interval on, or, with a pause, stops for so many frames and starts again; timeline frames fold onto the
/// stored ones accordingly. While the document plays, each call advances the copy by one frame instead.
class CEmitterCash {
public:
    /// `framesPerSecond` is the resource's rate and `pauseFrames` its pause between runs, 0 for a loop.
    CEmitterCash(CacheFolder& folder, const CDoruvEmitter& source, std::shared_ptr<RuntimeEnvironment> environment,
                 int framesPerSecond, int pauseFrames, std::function<bool()> isPlaying);
    CEmitterCash(const CEmitterCash&) = delete;
    CEmitterCash& operator=(const CEmitterCash&) = delete;
    virtual ~CEmitterCash();

    virtual bool IsPlaying() const { return isPlaying && isPlaying(); }
    /// Milliseconds.
    double GetFrameTime() const { return 1000.0 / rate; }
    int GetPause() const { return pause; }
    /// With a pause, the length of a run; without, the first frame of the looping part; 0 until known.
    int GetLoopStart() const { return loopStart; }
    /// Without a pause, the length of the looping part; 0 until known.
    int GetLoopPeriod() const { return loopPeriod; }
    int GetStoredCount() const { return states.GetCount(); }
    /// The data file and its index file of the stored states.
    const StateFile& GetStates() const { return states; }
    /// The stored frame that shows a timeline frame; -1 for one inside a pause.
    int MapFrame(int frame) const;
    /// Brings the emitter to a frame. @return whether it is to be drawn: not inside a pause, nor for a frame below 0.
    bool GoToFrame(int frame);
    /// Forgets every state, and the emitter's particles.
    void Clear();
    /// Plays the emitter with its own stream of random numbers: each run of a part starts from the part's seed mixed
    /// with this one, so that two caches of one emitter with other seeds show other particles. Below 0, from the
    /// part's seed alone. A new seed forgets every state.
    void SetSeed(int seed);
    int GetSeed() const { return seed; }
    /// The seed from which a run of a part whose own seed is `ownSeed` starts under the cache's `seed`.
    static int MixSeed(int ownSeed, int seed);

    CDoruvEmitter& GetEmitter() const { return *emitter; }
    /// Whether the particles of every part move with it.
    bool IsParticlesAttached() const;
    /// States read since the last call.
    int TakeLoadCount() { return std::exchange(loads, 0); }

private:
    void AppendState();
    void RestoreState(int frame);
    /// Starts the run that a due restart begins, at the start of the working interval.
    void BeginRun();
    void Restart();
    bool Play(int frame);
    bool Seek(int frame);

    StateFile states;
    std::unique_ptr<CDoruvEmitter> emitter;
    int rate;
    int pause;
    std::function<bool()> isPlaying;
    int loopStart = 0;
    int loopPeriod = 0;
    int lastFrame = -1;
    int holdCount = 0;
    int loads = 0;
    int seed = -1;
    /// Set by every seek: the next playing step first starts the emitter's curves afresh.
    bool resync = false;
};

}  // namespace Zuverida
