#pragma once

#include "library/core/guards.h"
#include "library/include/doruv/common/keys.h"

namespace Zuverida {

/// Nothing for a bad type.
std::optional<int> GetKeyCount(const CDoruvEmitter& emitter, int type);
int GetKey(const CDoruvEmitter& emitter, int type, int index, DORUV_KEY* key);
int SetKey(CDoruvEmitter& emitter, int type, int index, const DORUV_KEY* key);
int CreateKey(CDoruvEmitter& emitter, int type, const DORUV_KEY* key);
int DeleteKey(CDoruvEmitter& emitter, int type, int index);

int GetPathLength(const CDimension& dimension);
int GetPath(const CDimension& dimension, DORUV_KEY* keys);
int SetPath(CDimension& dimension, int count, const DORUV_KEY* keys);

}  // namespace Zuverida
