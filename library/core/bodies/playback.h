#pragma once

#include "library/core/guards.h"

namespace Zuverida {

double GetPlayedTime(const CDoruvEmitter& part);
int SetPlayedTime(CDoruvEmitter& emitter, double milliseconds);

int SetInterval1(CDoruvEmitter& emitter, double milliseconds);
int SetInterval2(CDoruvEmitter& emitter, double milliseconds);
/// `cachePath` may be null.
int EmitterToInterval1(LoadedEmitter& emitter, float speedFactor, const char* cachePath);
int EmitterToInterval1(LoadedEmitter& emitter, float speedFactor, CDoruvStream& cache);

int SaveStateToStream(LoadedEmitter& emitter, CDoruvStream& stream);
int LoadStateFromStream(LoadedEmitter& emitter, CDoruvStream& stream);
int SaveStateToFile(LoadedEmitter& emitter, const char* path);
int LoadStateFromFile(LoadedEmitter& emitter, const char* path);

}  // namespace Zuverida
