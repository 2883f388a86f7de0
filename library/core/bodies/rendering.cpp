#include "library/core/bodies/rendering.h"

namespace Zuverida {

static_assert(DORUV_RENDER_STATE_COUNT == kStateChangeKindCount);
// Hosts read the texture stages of a material in place.
static_assert(sizeof(DORUV_TEXTURE_STATES) == sizeof(API_TEXTURE_STATES));

void* PrepareRenderArrays(CDoruvEmitter& emitter, DORUV_RENDERING* rendering, int maxArrays, int colourFormat,
                          bool indices32)
{
    if (!rendering || colourFormat < DORUV_ARGB || colourFormat > DORUV_BGRA)
        return nullptr;

    CParticleSorter& sorter = GetLibrary().renderContexts.HandOut(emitter);
    const RenderSummary frame =
        sorter.PrepareRenderArrays({{maxArrays, static_cast<ColourFormat>(colourFormat), indices32}});
    rendering->particles = frame.particles;
    rendering->arrays = frame.arrays;
    rendering->vertices = frame.vertices;
    rendering->indices = frame.indices;
    rendering->renderStates = frame.renderStates;
    if (frame.arrays > 0) {
        rendering->layoutFlags = frame.format.flags;
        rendering->layoutCount = frame.format.uvSets;
    }
    return &sorter;
}

int GetRenderArrayData(const CParticleSorter& sorter, int index, DORUV_ARRAY_INFO* info)
{
    const std::optional<RENDER_ARRAY_INFO> array = sorter.GetRenderArrayData(index);
    if (!array || !info)
        return kError;
    *info = {static_cast<int>(array->kind), array->index, array->end, array->elementSize, array->first, array->count};
    return kSuccess;
}

int TakeBatch(CParticleSorter& sorter, DORUV_VERTICES* batch)
{
    if (!batch)
        return kError;
    const std::optional<RenderDraw> draw = sorter.NextRenderState();
    *batch = draw ? DORUV_VERTICES{draw->firstIndex, draw->indexCount, draw->material} : DORUV_VERTICES{};
    return ToResult(draw.has_value());
}

int TakeRenderState(CParticleSorter& sorter, DORUV_RENDER_STATE* state)
{
    const STATE_CHANGE* change = state ? sorter.TakeNextRenderStateChange() : nullptr;
    if (change)
        *state = ToRecord(*change);
    return ToResult(change != nullptr);
}

int GetMaterial(const LibraryContext& context, int index, DORUV_MATERIAL* material)
{
    const API_MATERIAL* found = context.GetEnvironment().materials.Get(index);
    if (!found || !material)
        return kError;
    material->blending = found->blending;
    material->textureCount = static_cast<int>(found->textures.size());
    material->textures = reinterpret_cast<const DORUV_TEXTURE_STATES*>(found->textures.data());
    material->flags = found->flags;
    material->vertexFlags = found->vertexColour ? DORUV_VERTEX_COLOR : 0;
    material->uvCount = found->coordinateCount;
    return kSuccess;
}

void SetRenderStateFilter(RenderStateSettings& settings, const bool* wanted, bool skipRepeated)
{
    for (std::size_t kind = 0; kind < kStateChangeKindCount; ++kind)
        settings.filter.suppressed[kind] = wanted && !wanted[kind];
    settings.deltaMode = skipRepeated;
}

}  // namespace Zuverida
