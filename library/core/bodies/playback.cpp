#include "library/core/bodies/playback.h"

#include "engine/base/file_io.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/emitter_timing.h"
#include "engine/runtime/snapshots/snapshot.h"
#include "library/core/interval_run.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// Sets one end of the interval in all parts, or, unless the time `fits` every part, in none.
template <class Fits>
int SetIntervalEnd(CDoruvEmitter& emitter, float EmitterSettings::*end, double milliseconds, Fits fits)
{
    if (!(milliseconds >= 0) || !std::ranges::all_of(emitter.Parts(), fits))
        return kError;
    for (CDoruvEmitter* part : emitter.Parts()) {
        const double duration = GetDuration(*part);
        (*part->GetDefinition()).*end = duration > 0 ? static_cast<float>(milliseconds * 100 / duration) : 0;
    }
    return kSuccess;
}

/// Puts the emitter back to its start, and answers what `advance()` does if there is a way to go from there.
template <class Advance>
int RestartAndAdvance(CDoruvEmitter& emitter, Advance advance)
{
    if (!emitter.HasEmitters())
        return kError;
    emitter.ResetToStart();
    return NeedsRunToInterval1(emitter) ? advance() : kSuccess;
}

/// A cache that holds another emitter's state, or a damaged one, is no reason to fail: the way is simulated instead.
/// Loading may have stopped the emitter halfway, so it starts afresh.
void SimulateAfterFailedLoad(LoadedEmitter& emitter, float speedFactor)
{
    emitter.running.ResetToStart();
    RunToInterval1(emitter, speedFactor);
}

}  // namespace

double GetPlayedTime(const CDoruvEmitter& part)
{
    return part.clock.restartPending ? part.clock.time : part.GetTime();
}

int SetPlayedTime(CDoruvEmitter& emitter, double milliseconds)
{
    if (!std::isfinite(milliseconds))
        return kError;
    for (CDoruvEmitter* part : emitter.Parts()) {
        // Or the next update would, and the time would be lost.
        if (part->active && part->clock.restartPending)
            part->Restart();
        part->SetTimeAndPosition(milliseconds);
    }
    emitter.clock.time = std::max(milliseconds, 0.0);
    return kSuccess;
}

int SetInterval1(CDoruvEmitter& emitter, double milliseconds)
{
    return SetIntervalEnd(emitter, &EmitterSettings::interval1, milliseconds,
                          [=](const CDoruvEmitter* part) { return milliseconds <= GetInterval2Time(*part); });
}

int SetInterval2(CDoruvEmitter& emitter, double milliseconds)
{
    return SetIntervalEnd(emitter, &EmitterSettings::interval2, milliseconds, [=](const CDoruvEmitter* part) {
        return milliseconds >= GetInterval1Time(*part) && milliseconds <= GetDuration(*part);
    });
}

int EmitterToInterval1(LoadedEmitter& emitter, float speedFactor, const char* cachePath)
{
    return RestartAndAdvance(emitter, [&] {
        if (CDoruvStreamFile cache; cachePath && cache.Open(cachePath, StreamMode::Read)) {
            if (LoadStateFromStream(emitter, cache) == kSuccess)
                return kSuccess;
            cache.Close();
            SimulateAfterFailedLoad(emitter, speedFactor);
        } else {
            RunToInterval1(emitter, speedFactor);
        }
        // A cache that did not fit is replaced, as one that is missing is made.
        return cachePath ? SaveStateToFile(emitter, cachePath) : kSuccess;
    });
}

int EmitterToInterval1(LoadedEmitter& emitter, float speedFactor, CDoruvStream& cache)
{
    return RestartAndAdvance(emitter, [&] {
        if (cache.GetLength() == 0) {
            RunToInterval1(emitter, speedFactor);
            return SaveStateToStream(emitter, cache);
        }
        // A cache that has been read once serves again.
        if (cache.IsLoading() && cache.GetBytesLeft() == 0)
            cache.SetPosition(0);
        if (LoadStateFromStream(emitter, cache) == kSuccess)
            return kSuccess;
        // The bytes are the host's, and other states may follow them, so they stay as they are.
        SimulateAfterFailedLoad(emitter, speedFactor);
        return kSuccess;
    });
}

int SaveStateToStream(LoadedEmitter& emitter, CDoruvStream& stream)
{
    const bool writable = stream.IsStoring() || stream.SetMode(StreamMode::Append);
    return ToResult(writable && SaveParticleArray(emitter, stream, GetEmitterIdentity(emitter)) && stream.Flush());
}

int LoadStateFromStream(LoadedEmitter& emitter, CDoruvStream& stream)
{
    if (!stream.ChangeMode(StreamMode::Read) || !LoadParticleArray(emitter, stream, GetEmitterIdentity(emitter)))
        return kError;
    emitter.context.ReattachPhysicObjects(emitter);
    return kSuccess;
}

int SaveStateToFile(LoadedEmitter& emitter, const char* path)
{
    CDoruvStreamMemory state;
    return ToResult(path && SaveStateToStream(emitter, state) == kSuccess && !WriteFileSafely(path, state.GetBytes()));
}

int LoadStateFromFile(LoadedEmitter& emitter, const char* path)
{
    CDoruvStreamFile file;
    return path && file.Open(path, StreamMode::Read) ? LoadStateFromStream(emitter, file) : kError;
}

}  // namespace Zuverida
