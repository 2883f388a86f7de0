#include "library/core/bodies/playback.h"

#include "engine/base/file_io.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/snapshots/snapshot.h"
#include "engine/runtime/state/emitter_timing.h"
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
        // A cache that is there is the answer, and one that does not fit is the host's to replace.
        if (CDoruvStreamFile cache; cachePath && cache.Open(cachePath, StreamMode::Read))
            return LoadStateFromStream(emitter, cache);
        RunToInterval1(emitter, speedFactor);
        return cachePath ? SaveStateToFile(emitter, cachePath) : kSuccess;
    });
}

int EmitterToInterval1(LoadedEmitter& emitter, float speedFactor, CDoruvStream& cache)
{
    return RestartAndAdvance(emitter, [&] {
        // The state is read from where the stream stands, so the host rewinds one that has been read before.
        if (cache.GetLength() != 0)
            return LoadStateFromStream(emitter, cache);
        RunToInterval1(emitter, speedFactor);
        return SaveStateToStream(emitter, cache);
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
