#include "library/include/doruv/common/particle_types.h"

#include "engine/model/emitter/particle_type.h"
#include "library/core/bodies/keys.h"
#include "library/core/bodies/particle_types.h"
#include "library/core/bodies/properties.h"

using namespace Zuverida;

int Doruv_GetParticlesTypeCount(int emitter)
{
    return WithEmitter(emitter, 0, [](CDoruvEmitter& e) { return e.GetParticlesTypeCount(); });
}

const char* Doruv_GetParticlesTypeName(int emitter, int type)
{
    return WithEmitter(emitter, kNoText, [&](CDoruvEmitter& e) { return GetParticlesTypeName(e, type); });
}

int Doruv_LockParticlesType(int emitter, int type)
{
    return WithEmitter(emitter, kError,
                       [&](LoadedEmitter& e) { return ToResult(GetLibrary().typeLock.Take(e, type)); });
}

int Doruv_UnlockParticlesType()
{
    return ToResult(GetLibrary().typeLock.Release());
}

int Doruv_GetParticlesTypeMode()
{
    return WithLockedType(kError, [](CDimension& d) { return static_cast<int>(d.GetType().kind); });
}

int Doruv_GetParticlesTypeVariableCount()
{
    return WithLockedType(kError, [](CDimension& d) { return d.GetType().metaList.GetCount(); });
}

int Doruv_GetParticlesTypeVariable(int index, DORUV_VARIABLE* variable)
{
    return WithLockedType(kError, [&](CDimension& d) { return GetVariable(d.GetType().metaList, index, 0, variable); });
}

int Doruv_GetOrientation(DORUV_ORIENTATION* orientation)
{
    return WithLockedType(kError, [&](CDimension& d) { return WriteResult(orientation, GetOrientation(d)); });
}

int Doruv_SetOrientation(const DORUV_ORIENTATION* orientation)
{
    return WithLockedType(kError, [&](CDimension& d) { return SetOrientation(d, orientation); });
}

int Doruv_GetTailProperties(::DORUV_TAIL* tail)
{
    return WithLockedType(kError, [&](CDimension& d) { return WriteResult(tail, GetTail(d)); });
}

int Doruv_SetTailProperties(const ::DORUV_TAIL* tail)
{
    return WithLockedType(kError, [&](CDimension& d) { return SetTail(d, tail); });
}

int Doruv_GetPathLength()
{
    return WithLockedType(kError, GetPathLength);
}

int Doruv_GetPath(DORUV_KEY* keys)
{
    return WithLockedType(kError, [&](CDimension& d) { return GetPath(d, keys); });
}

int Doruv_SetPath(int count, const DORUV_KEY* keys)
{
    return WithLockedType(kError, [&](CDimension& d) { return SetPath(d, count, keys); });
}

int Doruv_GetNextParticle(DORUV_PARTICLE* particle)
{
    return WithLockedType(kError, [&](LockedType& locked) { return GetNextParticle(locked, particle); });
}

void Doruv_MoveParticle(const DORUV_VECTOR3* offset)
{
    WithLockedType(kNoResult, [&](LockedType& locked) { MoveCurrentParticle(locked, offset); });
}

void Doruv_RotateParticle(const DORUV_QUATERNION* rotation)
{
    WithLockedType(kNoResult, [&](LockedType& locked) { RotateCurrentParticle(locked, rotation); });
}
