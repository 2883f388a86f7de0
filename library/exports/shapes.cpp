#include "library/include/doruv/common/shapes.h"

#include "library/core/bodies/shapes.h"

using namespace Zuverida;

int Doruv_ChangeImage(int emitter, int shape, int width, int height, const unsigned char* pixels, int format)
{
    return WithEmitter(emitter, kError,
                       [&](LoadedEmitter& e) { return ChangeImage(e, shape, width, height, pixels, format); });
}

int Doruv_ChangeModel(int emitter, int shape, int count, const float* triangles)
{
    return WithEmitter(emitter, kError, [&](LoadedEmitter& e) { return ChangeModel(e, shape, count, triangles); });
}
