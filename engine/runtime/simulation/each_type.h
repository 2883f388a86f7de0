#pragma once

#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {

/// Calls `operation(CDimension&)` for every running particles type of every part.
template <class Operation>
void ForEachType(const CDoruvEmitter& emitter, Operation&& operation)
{
    for (const CDoruvEmitter* part : emitter.Parts()) {
        for (int index = 0; index < part->GetParticlesTypeCount(); ++index)
            operation((*part->GetDimensionSystem())[index]);
    }
}

}  // namespace Zuverida
