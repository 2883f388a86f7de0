#include "library/include/doruv/common/playback.h"

#include "engine/runtime/state/emitter_timing.h"
#include "library/core/bodies/playback.h"

using namespace Zuverida;

bool Doruv_Update(int emitter, double milliseconds)
{
    return WithEmitter(emitter, false, [&](CDoruvEmitter& e) { return e.Update(milliseconds); });
}

int Doruv_Restart(int emitter)
{
    return WithEmitter(emitter, kError, [](CDoruvEmitter& e) {
        e.ResetToStart();
        return kSuccess;
    });
}

int Doruv_Stop(int emitter)
{
    return WithEmitter(emitter, kError, [](CDoruvEmitter& e) {
        e.Stop();
        return kSuccess;
    });
}

int Doruv_SetInterrupt(int emitter, bool interrupt)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) {
        e.SetInterrupt(interrupt);
        return kSuccess;
    });
}

bool Doruv_IsInterrupt(int emitter)
{
    return WithEmitter(emitter, false, [](CDoruvEmitter& e) { return e.clock.interrupted; });
}

double Doruv_GetUpdateTime(int emitter)
{
    return WithFirstPart(emitter, 0.0, [](CDoruvEmitter& part) { return GetUpdateTime(part); });
}

double Doruv_GetDuration(int emitter)
{
    return WithFirstPart(emitter, 0.0, GetDuration);
}

double Doruv_GetPosition(int emitter)
{
    return WithFirstPart(emitter, 0.0, GetPlayedTime);
}

int Doruv_SetPosition(int emitter, double milliseconds)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return SetPlayedTime(e, milliseconds); });
}

double Doruv_GetInterval1(int emitter)
{
    return WithFirstPart(emitter, 0.0, GetInterval1Time);
}

double Doruv_GetInterval2(int emitter)
{
    return WithFirstPart(emitter, 0.0, GetInterval2Time);
}

int Doruv_SetInterval1(int emitter, double milliseconds)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return SetInterval1(e, milliseconds); });
}

int Doruv_SetInterval2(int emitter, double milliseconds)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return SetInterval2(e, milliseconds); });
}

bool Doruv_InInterval(int emitter)
{
    return WithEmitter(emitter, false, IsAnyChildInWorkingInterval);
}

bool Doruv_IsInterval1(int emitter)
{
    return WithEmitter(emitter, false, [](CDoruvEmitter& e) { return !IsAtInterval1(e); });
}

int Doruv_EmitterToInterval1(int emitter, float speedFactor, const char* cachePath)
{
    return WithEmitter(emitter, kError,
                       [&](LoadedEmitter& e) { return EmitterToInterval1(e, speedFactor, cachePath); });
}

int Doruv_EmitterToInterval1_Stream(int emitter, float speedFactor, int stream)
{
    return WithEmitter(emitter, kError, [&](LoadedEmitter& e) {
        return WithStream(stream, kError, [&](CDoruvStream& s) { return EmitterToInterval1(e, speedFactor, s); });
    });
}

int Doruv_SaveArrayToFile(int emitter, const char* path)
{
    return WithEmitter(emitter, kError, [&](LoadedEmitter& e) { return SaveStateToFile(e, path); });
}

int Doruv_SaveArrayToStream(int emitter, int stream)
{
    return WithEmitter(emitter, kError, [&](LoadedEmitter& e) {
        return WithStream(stream, kError, [&](CDoruvStream& s) { return SaveStateToStream(e, s); });
    });
}

int Doruv_LoadArrayFromFile(int emitter, const char* path)
{
    return WithEmitter(emitter, kError, [&](LoadedEmitter& e) { return LoadStateFromFile(e, path); });
}

int Doruv_LoadArrayFromStream(int emitter, int stream)
{
    return WithEmitter(emitter, kError, [&](LoadedEmitter& e) {
        return WithStream(stream, kError, [&](CDoruvStream& s) { return LoadStateFromStream(e, s); });
    });
}
