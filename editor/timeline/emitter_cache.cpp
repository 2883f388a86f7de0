#include "editor/timeline/emitter_cache.h"

#include "editor/sceneview/cache/emitter_states.h"
#include "engine/base/scoped_value.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/simulation/particle_moves.h"
#include "engine/runtime/state/compiled_set.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/emitter_timing.h"

#include <list>
#include <set>

namespace Zuverida {
namespace {

/// A loop whose working interval ends at the very end of the life would restart a step late, so it ends just before.
constexpr float kLoopEnd = 99.99f;

/// Starts the curves over the emitter's life afresh where each part stands in it, as after a jump in time.
void RestartCurves(CDoruvEmitter& emitter)
{
    for (CDoruvEmitter* part : emitter.Parts()) {
        if (CCompiSystem* curves = part->GetCompiledSet()) {
            curves->Restart();
            curves->Evaluate(part->clock.lifePercent);
        }
    }
}

}  // namespace

bool CEmitterCash::IsParticlesAttached() const
{
    return std::ranges::all_of(emitter->Parts(), [](const CDoruvEmitter* part) { return part->ParticlesAttached(); });
}

CEmitterCash::CEmitterCash(CacheFolder& folder, const CDoruvEmitter& source,
                           std::shared_ptr<RuntimeEnvironment> environment, int framesPerSecond, int pauseFrames,
                           std::function<bool()> playing)
    : states(folder, "csh", "csl"), emitter(std::make_unique<CDoruvEmitter>(std::move(environment))),
      rate(std::max(1, framesPerSecond)), pause(std::max(0, pauseFrames)), isPlaying(std::move(playing))
{
    emitter->Duplicate(source);
}

CEmitterCash::~CEmitterCash() = default;

void CEmitterCash::Clear()
{
    emitter->ResetToStart();
    states.Clear();
    loopStart = loopPeriod = 0;
    lastFrame = -1;
    holdCount = 0;
    resync = false;
}

int CEmitterCash::MapFrame(int frame) const
{
    if (pause != 0) {
        if (loopStart <= 0)
            return frame;
        const int inRun = frame % (loopStart + pause);
        return inRun < loopStart ? inRun : -1;
    }
    if (loopStart > 0 && loopStart < frame && loopPeriod > 0)
        return loopStart + (frame - loopStart) % loopPeriod;
    return frame;
}

void CEmitterCash::AppendState()
{
    if (!states.Append(SaveRunningState(*emitter)))
        throw std::runtime_error("the state of an emitter track could not be stored");
}

void CEmitterCash::RestoreState(int frame)
{
    const std::optional<Bytes> state = states.Read(frame);
    if (!state || !LoadRunningState(*emitter, *state))
        throw std::runtime_error("a stored state of an emitter track could not be read");
    ++loads;
}

void CEmitterCash::BeginRun()
{
    // The update starts the run at 0; a run whose working interval starts later is brought to that start.
    emitter->Update(0);
    if (const double start = GetInterval1Time(*emitter); start > 0)
        emitter->Update(start);
}

void CEmitterCash::Restart()
{
    emitter->ResetToStart();
    if (states.GetCount() == 0) {
        BeginRun();
        AppendState();
    }
    RestoreState(0);
    RestartCurves(*emitter);
}

void CEmitterCash::SetSeed(int newSeed)
{
    if (newSeed == seed)
        return;
    seed = newSeed;
    Clear();
}

int CEmitterCash::MixSeed(int ownSeed, int seed)
{
    if (seed < 0)
        return ownSeed;
    return static_cast<int>(static_cast<std::uint32_t>(ownSeed) ^ (static_cast<std::uint32_t>(seed) * 2654435761u));
}

bool CEmitterCash::GoToFrame(int frame)
{
    CParticleSystemLib* definition = emitter->GetParticleSystem();
    std::optional<ScopedValue<float>> end;
    if (definition && pause == 0 && definition->interval2 == 100)
        end.emplace(definition->interval2, kLoopEnd);
    // The definitions are shared with the emitters that the tracks play from: they take the seed only meanwhile.
    std::list<ScopedValue<int>> seeds;
    if (seed >= 0) {
        std::set<CParticleSystemLib*> seeded;
        for (const CDoruvEmitter* part : emitter->Parts())
            if (CParticleSystemLib* own = part->GetParticleSystem(); own && seeded.insert(own).second)
                seeds.emplace_back(own->randomSeed, MixSeed(own->randomSeed, seed));
    }
    return IsPlaying() ? Play(frame) : Seek(frame);
}

bool CEmitterCash::Play(int frame)
{
    lastFrame = -1;
    // Before its track begins the emitter shows nothing, and waits.
    if (frame < 0)
        return false;
    if (frame == 0) {
        holdCount = 0;
        Restart();
        return true;
    }
    if (std::exchange(resync, false)) {
        // The state came from a seek. Particles are kept relative to their emitter, attached or not, so the ones
        // that a seek carried along stay where the emitter has put them and are left behind from here on.
        RestartCurves(*emitter);
    }
    if (holdCount > 0) {
        --holdCount;
        return false;
    }
    emitter->Update(GetFrameTime());
    if (!emitter->IsRestartPending())
        return true;
    if (pause != 0) {
        holdCount = pause + 1;
        Restart();
        return false;
    }
    // A loop starts its next run at once.
    BeginRun();
    return true;
}

bool CEmitterCash::Seek(int frame)
{
    resync = true;
    holdCount = 0;
    frame = frame < 0 ? -1 : MapFrame(frame);
    if (frame < 0) {
        lastFrame = -1;
        return false;
    }
    if (frame == lastFrame)
        return true;
    // A seek runs the emitter from a stored state rather than from where it was shown, so its particles go with it.
    std::optional<ScopedAttachment> attached;
    if (!IsParticlesAttached())
        attached.emplace(*emitter, true, std::nullopt);
    bool shown = true;
    if (frame < states.GetCount()) {
        RestoreState(frame);
    } else {
        if (states.GetCount() == 0)
            Restart();
        else if (lastFrame != states.GetCount() - 1)
            RestoreState(states.GetCount() - 1);
        const int first = states.GetCount();
        for (int step = 0; step <= frame - first; ++step) {
            emitter->Update(GetFrameTime());
            if (!emitter->IsRestartPending()) {
                AppendState();
                continue;
            }
            if (pause != 0) {
                loopStart = first + step + 1;
                frame = MapFrame(frame);
                shown = frame >= 0;
                if (shown && frame < states.GetCount())
                    RestoreState(frame);
                break;
            }
            if (loopStart > 0) {
                loopPeriod = states.GetCount() - loopStart;
                frame = MapFrame(frame);
                RestoreState(frame);
                break;
            }
            loopStart = states.GetCount();
            BeginRun();
            AppendState();
        }
    }
    lastFrame = shown ? frame : -1;
    return shown;
}

}  // namespace Zuverida
