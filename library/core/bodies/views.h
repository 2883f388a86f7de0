#pragma once

#include "library/core/guards.h"
#include "library/include/doruv/common/views.h"

namespace Zuverida {

/// As the host set it.
DORUV_CAMERA GetContextCamera(const LibraryContext& context);
/// False for an unknown mode, and for a position or direction whose length is not finite. A zero direction is stored,
/// and leaves the view turned as it was.
bool SetContextCamera(LibraryContext& context, const DORUV_CAMERA& camera);

int GetDefaultViewMatrix(const LoadedEmitter& emitter, DORUV_MATRIX* matrix, float factor);
int GetDefaultCamera(const LoadedEmitter& emitter, DORUV_CAMERA* camera);
int GetEmitterView(const LoadedEmitter& emitter, DORUV_VIEW* view);

}  // namespace Zuverida
