#include "library/core/bodies/rendering.h"

using namespace Zuverida;

void* Doruv_PrepareRenderArrays(int emitter, DORUV_RENDERING* rendering, int maxArrays, int colorFormat, bool indices32)
{
    return WithEmitter<void*>(emitter, nullptr, [&](CDoruvEmitter& e) {
        return PrepareRenderArrays(e, rendering, maxArrays, colorFormat, indices32);
    });
}

int Doruv_GetRenderArrayData(void* renderContext, int index, DORUV_ARRAY_INFO* info)
{
    return WithRenderContext(renderContext, kError,
                             [&](CParticleSorter& s) { return GetRenderArrayData(s, index, info); });
}

int Doruv_SetRenderArrayData(void* renderContext, int index, void* memory, int offset, int stride)
{
    return WithRenderContext(renderContext, kError, [&](CParticleSorter& s) {
        return ToResult(s.SetRenderArrayData(index, memory, offset, stride));
    });
}

int Doruv_FillRenderArrays(void* renderContext)
{
    return WithRenderContext(renderContext, kError, [](CParticleSorter& s) { return ToResult(s.FillRenderArrays()); });
}

int Doruv_GetVertices(void* renderContext, DORUV_VERTICES* batch)
{
    return WithRenderContext(renderContext, kError, [&](CParticleSorter& s) { return TakeBatch(s, batch); });
}

int Doruv_GetNextRenderState(void* renderContext, DORUV_RENDER_STATE* state)
{
    return WithRenderContext(renderContext, kError, [&](CParticleSorter& s) { return TakeRenderState(s, state); });
}

int Doruv_GetMaterialCount()
{
    return WithCurrentContext(0, [](LibraryContext& c) { return c.GetEnvironment().materials.GetCount(); });
}
