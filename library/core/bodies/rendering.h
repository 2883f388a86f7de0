#pragma once

#include "engine/runtime/render/particle_sorter.h"
#include "library/core/guards.h"
#include "library/include/doruv/common/rendering.h"

namespace Zuverida {

/// Answers the render context.
void* PrepareRenderArrays(CDoruvEmitter& emitter, DORUV_RENDERING* rendering, int maxArrays, int colourFormat,
                          bool indices32);
int GetRenderArrayData(const CParticleSorter& sorter, int index, DORUV_ARRAY_INFO* info);
int TakeBatch(CParticleSorter& sorter, DORUV_VERTICES* batch);
int TakeRenderState(CParticleSorter& sorter, DORUV_RENDER_STATE* state);

constexpr DORUV_RENDER_STATE ToRecord(const STATE_CHANGE& change)
{
    return {static_cast<int>(change.kind), change.value, change.stage};
}

/// Leaves the reserved word alone.
int GetMaterial(const LibraryContext& context, int index, DORUV_MATERIAL* material);

void SetRenderStateFilter(RenderStateSettings& settings, const bool* wanted, bool skipRepeated);

}  // namespace Zuverida
