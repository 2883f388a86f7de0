#pragma once

#include "library/core/guards.h"
#include "library/include/doruv/common/properties.h"

namespace Zuverida {

struct CMetaList;

int GetShapeKind(const CDoruvEmitter& emitter, int shape);
bool AreAllParts3d(const CDoruvEmitter& emitter);
float GetBackgroundRect(const LoadedEmitter& emitter, DORUV_RECT* rect);
int GetMemberHandle(const LoadedEmitter& emitter, int index);

int GetUserData(const LoadedEmitter& emitter);
int SetUserData(const LoadedEmitter& emitter, int value);

int SetSortingMode(CDoruvEmitter& emitter, int mode);
int GetLimiter(const CDoruvEmitter& emitter, DORUV_LIMITER* limiter);
int SetLimiter(CDoruvEmitter& emitter, const DORUV_LIMITER* limiter);

/// Those of a group are its first member's, as its other values are; an empty group has its folder's.
const CMetaList& GetEmitterVariables(const LoadedEmitter& emitter);
int GetEmitterVariable(const LoadedEmitter& emitter, int index, DORUV_VARIABLE* variable);
/// A curve is read at `lifePercent` of its emitter's life.
int GetVariable(const CMetaList& variables, int index, float lifePercent, DORUV_VARIABLE* variable);

}  // namespace Zuverida
