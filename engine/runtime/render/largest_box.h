#pragma once

#include "engine/model/emitter/emitter_settings.h"
#include "engine/model/items/item_settings.h"

#include <functional>

namespace Zuverida {

class CDoruvEmitter;

/// Plays an emitter from its start, in passes as `BBOX_SETTINGS` asks, and widens the record's box by what the emitter
/// draws after every step. The box starts at 0 on every side, so it always holds the origin; with randomness and
/// symmetry it is made symmetric about the origin. The emitter's loop and random modes are the run's while it lasts.
class LargestBoxRun {
public:
    /// Clears the box of `settings`, which must outlive the run, and restarts the emitter.
    LargestBoxRun(CDoruvEmitter& emitter, BBOX_SETTINGS& settings);
    /// As above, but each pass and the end of the run start the emitter through `restart`, as the scene that shows it
    /// does. A pass is timed from the first call of `Advance` after that.
    LargestBoxRun(CDoruvEmitter& emitter, BBOX_SETTINGS& settings, std::function<void()> restart);
    ~LargestBoxRun();
    LargestBoxRun(const LargestBoxRun&) = delete;
    LargestBoxRun& operator=(const LargestBoxRun&) = delete;

    /// Plays at most `steps` steps of the emitter's own length, and no further than the end of the pass; answers
    /// whether the last pass has ended.
    bool Advance(int steps);
    bool IsFinished() const { return pass >= GetPassCount(); }
    /// Counted from 0.
    int GetPass() const { return pass; }
    int GetPassCount() const { return settings.randomness ? std::max(settings.repeats, 1) : 1; }
    /// Milliseconds into the pass.
    double GetElapsed() const { return elapsed; }

private:
    void StartPass();
    void Accumulate();

    CDoruvEmitter& emitter;
    BBOX_SETTINGS& settings;
    std::function<void()> restart;
    LoopMode savedLoop;
    bool savedFixedSeed;
    int pass = 0;
    double elapsed = 0;
};

/// Runs the whole calculation at once and stores the box in `settings`. A pass that would never end (no loop, an
/// emitter that never stops) ends after `longestPass` milliseconds.
void CalculateLargestBox(CDoruvEmitter& emitter, BBOX_SETTINGS& settings, double longestPass);

}  // namespace Zuverida
