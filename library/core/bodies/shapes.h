#pragma once

#include "library/core/guards.h"

namespace Zuverida {

int ChangeImage(const LoadedEmitter& emitter, int shape, int width, int height, const unsigned char* pixels,
                int format);
int ChangeModel(const LoadedEmitter& emitter, int shape, int count, const float* triangles);

}  // namespace Zuverida
