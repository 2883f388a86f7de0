#pragma once

#include "library/core/registry.h"
#include "library/core/render_contexts.h"
#include "library/core/type_lock.h"

namespace Zuverida {

/// All that a C interface keeps for the whole process.
struct Library {
    CBridgeAPI contexts;
    RenderContexts renderContexts;
    ParticlesTypeLock typeLock;
};

/// Each export layer defines this, and so decides which kind of registry there is.
Library& GetLibrary();

}  // namespace Zuverida
