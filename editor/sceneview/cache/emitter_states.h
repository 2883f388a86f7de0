#pragma once

#include "engine/base/bytes.h"

namespace Zuverida {

class CDoruvEmitter;

/// The whole running state of an emitter and of its parts, in the engine's own records, so that an emitter bound to
/// the same definitions goes on from it exactly as the one that wrote it.
Bytes SaveRunningState(CDoruvEmitter& emitter);
/// @return false for damaged data, which stops the emitter.
bool LoadRunningState(CDoruvEmitter& emitter, ByteView state);

}  // namespace Zuverida
