#include "engine/runtime/render/largest_box.h"

#include "engine/runtime/render/bounding_box.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/emitter_timing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zuverida {

LargestBoxRun::LargestBoxRun(CDoruvEmitter& emitter, BBOX_SETTINGS& settings)
    : LargestBoxRun(emitter, settings, [&emitter] {
          emitter.Restart();
          emitter.Update(0);
      })
{
}

LargestBoxRun::LargestBoxRun(CDoruvEmitter& emitter, BBOX_SETTINGS& settings, std::function<void()> restart)
    : emitter(emitter), settings(settings), restart(std::move(restart)), savedLoop(emitter.loopMode),
      savedFixedSeed(emitter.random.fixedSeed)
{
    settings.x1 = settings.x2 = settings.y1 = settings.y2 = settings.z1 = settings.z2 = 0;
    emitter.loopMode = static_cast<LoopMode>(settings.loop);
    emitter.random.SetRandomMode(settings.randomness);
    StartPass();
}

LargestBoxRun::~LargestBoxRun()
{
    emitter.loopMode = savedLoop;
    emitter.random.SetRandomMode(!savedFixedSeed);
    restart();
}

void LargestBoxRun::StartPass()
{
    elapsed = 0;
    if (settings.randomness)
        emitter.random.SetRandomMode(true);
    restart();
}

bool LargestBoxRun::Advance(int steps)
{
    const double step = GetUpdateTime(emitter);
    for (int done = 0; done < steps && !IsFinished(); ++done) {
        const double before = emitter.GetTime();
        elapsed += step;
        const bool running = emitter.Update(step);
        Accumulate();
        const bool ended = settings.loop != BBOX_SETTINGS::Loop::None ? elapsed >= settings.duration * 1000
                                                                      : !running || emitter.GetTime() < before;
        if (ended) {
            // The next pass starts with the next call, so that each pass is shown from its start.
            ++pass;
            if (!IsFinished())
                StartPass();
            break;
        }
    }
    return IsFinished();
}

void LargestBoxRun::Accumulate()
{
    RecalcBBox(emitter);
    float* low[] = {&settings.x1, &settings.y1, &settings.z1};
    float* high[] = {&settings.x2, &settings.y2, &settings.z2};
    for (const CDoruvEmitter* part : emitter.Parts()) {
        if (!part->bounds.valid)
            continue;
        for (int axis = 0; axis < 3; ++axis) {
            *low[axis] = std::min(*low[axis], part->bounds.minimum[axis]);
            *high[axis] = std::max(*high[axis], part->bounds.maximum[axis]);
        }
    }
    if (settings.symmetry && settings.randomness) {
        for (int axis = 0; axis < 3; ++axis) {
            const float reach = std::max(std::fabs(*low[axis]), std::fabs(*high[axis]));
            *low[axis] = -reach;
            *high[axis] = reach;
        }
    }
}

void CalculateLargestBox(CDoruvEmitter& emitter, BBOX_SETTINGS& settings, double longestPass)
{
    LargestBoxRun run(emitter, settings);
    const double step = GetUpdateTime(emitter);
    const int stepsPerPass = static_cast<int>(std::ceil(longestPass / step));
    for (int pass = 0; pass < run.GetPassCount() && !run.IsFinished(); ++pass) {
        const int before = run.GetPass();
        for (int done = 0; done < stepsPerPass && run.GetPass() == before && !run.IsFinished(); ++done)
            run.Advance(1);
    }
}

}  // namespace Zuverida
