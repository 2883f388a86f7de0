#pragma once

#include "engine/runtime/render/render_arrays.h"

namespace Zuverida {

class CRenderChanges;
struct RenderFrame;

/// Replaces the frame with the visible particles of the emitter, in batches from its last particles type to its first.
/// A batch is left out when it would make the frame larger than a host could hold.
void GatherFrame(CDoruvEmitter& emitter, const CRenderChanges& changes, const RenderRequest& request,
                 RenderFrame& frame);

}  // namespace Zuverida
