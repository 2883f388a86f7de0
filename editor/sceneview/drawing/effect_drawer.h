#pragma once

#include "editor/sceneview/drawing/shader_programs.h"
#include "editor/sceneview/preview/statistics.h"
#include "engine/runtime/render/render_arrays.h"
#include "platform/render/geometry.h"

#include <memory>
#include <vector>

namespace Zuverida {

class CParticleSorter;
class RenderCache;
struct SceneView;

namespace Gpu {
class RenderDevice;
struct RenderState;
class Texture;
}  // namespace Gpu

struct EffectPass {
    LayerTableKind list = LayerTableKind::Scene;
    /// Every blending adds, so that the frame's alpha becomes what the particles cover.
    bool forceAdditive = false;
    bool useDepth = true;
    /// See `RenderRequest`.
    decltype(RenderRequest::shows) shows;
    /// Where a list's programs share one copy of the frame: taken before the list's first draw, when still empty,
    /// so that none of them sees what another of the list drew. Without it each program copies the frame as it finds
    /// it.
    std::shared_ptr<Gpu::Texture>* listFrameCopy = nullptr;
};

/// Takes a running emitter's render arrays to a device. It keeps its buffers from frame to frame.
class EffectDrawer {
public:
    /// Adds to `cost`. The environment's view must be set and the cache built.
    void Draw(Gpu::RenderDevice& device, CDoruvEmitter& emitter, const RenderCache& cache, const SceneView& view,
              const EffectPass& pass, FrameCost& cost);

private:
    bool Upload(Gpu::RenderDevice& device, CParticleSorter& sorter, const RenderSummary& frame, const SceneView& view,
                bool is3d);

    ShaderPrograms programs;
    std::vector<std::uint8_t> vertices;
    std::vector<std::uint32_t> indices;
};

/// What the scene's samplers do for the editor's texture-filtering option.
Gpu::Filter GetSamplerFilter(int textureFiltering);

/// Where the attributes of the engine's interleaved vertices lie, for the device.
Gpu::VertexLayout DescribeVertices(const VERTEX_FORMAT& format, int stride, bool is3d);

/// Carries out one of the engine's render-state changes.
void ApplyStateChange(Gpu::RenderState& state, const STATE_CHANGE& change, const RenderCache& cache);

}  // namespace Zuverida
