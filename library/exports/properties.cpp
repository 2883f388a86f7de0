#include "library/include/doruv/common/properties.h"

#include "engine/model/items/scene_item.h"
#include "engine/runtime/state/emitter_timing.h"
#include "library/core/bodies/properties.h"

using namespace Zuverida;

const char* Doruv_GetEmitterName(int emitter)
{
    return WithEmitter(emitter, kNoText, [](LoadedEmitter& e) { return e.source->item->name.c_str(); });
}

unsigned int Doruv_GetEmitterID(int emitter)
{
    return WithEmitter(emitter, 0u, GetEmitterIdentity);
}

int Doruv_GetEmitterMode(int emitter)
{
    return WithFirstPart(emitter, kError, [](CDoruvEmitter& part) { return static_cast<int>(part.GetBindingKind()); });
}

int Doruv_GetEmitterType(int emitter, int shape)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return GetShapeKind(e, shape); });
}

bool Doruv_Is3d(int emitter)
{
    return WithEmitter(emitter, true, AreAllParts3d);
}

float Doruv_GetUpdateSpeed(int emitter)
{
    return WithFirstPart(emitter, 0.0f, [](CDoruvEmitter& part) { return static_cast<float>(GetUpdateSpeed(part)); });
}

float Doruv_GetBackgroundRect(int emitter, DORUV_RECT* rect)
{
    return WithEmitter(emitter, 0.0f, [&](LoadedEmitter& e) { return GetBackgroundRect(e, rect); });
}

int Doruv_SetData(int emitter, int value)
{
    return WithEmitter(emitter, kError, [&](LoadedEmitter& e) { return SetUserData(e, value); });
}

int Doruv_GetData(int emitter)
{
    return WithEmitter(emitter, 0, GetUserData);
}

bool Doruv_IsFolder(int emitter)
{
    return WithEmitter(emitter, false, [](CDoruvEmitter& e) { return e.IsGroup(); });
}

int Doruv_GetEmitterCount(int emitter)
{
    return WithEmitter(emitter, 0, [](CDoruvEmitter& e) { return e.GetEmitterCount(); });
}

int Doruv_GetEmitter(int emitter, int index)
{
    return WithEmitter(emitter, kNoHandle, [&](LoadedEmitter& e) { return GetMemberHandle(e, index); });
}

int Doruv_SetInterpolationMode(int emitter, bool on)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) {
        e.SetInterpolationMode(on);
        return kSuccess;
    });
}

bool Doruv_IsInterpolationMode(int emitter)
{
    return WithEmitter(emitter, false, [](CDoruvEmitter& e) { return e.HasEmitters() && e.IsInterpolationMode(); });
}

int Doruv_SetRandomMode(int emitter, bool on)
{
    return WithEachPart(emitter, [&](CDoruvEmitter& part) { part.random.SetRandomMode(on); });
}

bool Doruv_IsRandomMode(int emitter)
{
    return WithFirstPart(emitter, false, [](CDoruvEmitter& part) { return !part.random.fixedSeed; });
}

int Doruv_SetLoopMode(int emitter, int mode)
{
    return WithEachPart(emitter, [&](CDoruvEmitter& part) { part.loopMode = static_cast<LoopMode>(mode); });
}

int Doruv_GetLoopMode(int emitter)
{
    return WithFirstPart(emitter, kError, [](CDoruvEmitter& part) { return static_cast<int>(part.loopMode); });
}

int Doruv_SetSortingMode(int emitter, int mode)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return SetSortingMode(e, mode); });
}

int Doruv_GetSortingMode(int emitter)
{
    return WithFirstPart(emitter, 0, [](CDoruvEmitter& part) { return static_cast<int>(part.GetSortingMode()); });
}

int Doruv_SetColorMode(int emitter, int mode)
{
    return WithEachPart(emitter, [&](CDoruvEmitter& part) { part.tint.mode = static_cast<ColourMode>(mode); });
}

int Doruv_GetColorMode(int emitter)
{
    return WithFirstPart(emitter, kError, [](CDoruvEmitter& part) { return static_cast<int>(part.tint.mode); });
}

int Doruv_SetTint(int emitter, int tint)
{
    return WithEachPart(emitter, [&](CDoruvEmitter& part) { part.tint.tint = static_cast<std::uint32_t>(tint); });
}

int Doruv_GetTint(int emitter)
{
    return WithFirstPart(emitter, kError, [](CDoruvEmitter& part) { return static_cast<int>(part.tint.tint); });
}

int Doruv_SetTintStrength(int emitter, float percent)
{
    if (!std::isfinite(percent))
        return kError;
    return WithEachPart(emitter, [&](CDoruvEmitter& part) { part.tint.tintStrength = percent; });
}

float Doruv_GetTintStrength(int emitter)
{
    return WithFirstPart(emitter, 0.0f, [](CDoruvEmitter& part) { return part.tint.tintStrength; });
}

int Doruv_SetLimiter(int emitter, const DORUV_LIMITER* limiter)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return SetLimiter(e, limiter); });
}

int Doruv_GetLimiter(int emitter, DORUV_LIMITER* limiter)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return GetLimiter(e, limiter); });
}

int Doruv_GetEmitterVariableCount(int emitter)
{
    return WithEmitter(emitter, kError, [](LoadedEmitter& e) { return GetEmitterVariables(e).GetCount(); });
}

int Doruv_GetEmitterVariable(int emitter, int index, DORUV_VARIABLE* variable)
{
    return WithEmitter(emitter, kError, [&](LoadedEmitter& e) { return GetEmitterVariable(e, index, variable); });
}
