#include "library/core/bodies/views.h"

using namespace Zuverida;

int Doruv_GetViewMatrixDefault(int emitter, DORUV_MATRIX* matrix, float factor)
{
    return WithEmitter(emitter, kError, [&](LoadedEmitter& e) { return GetDefaultViewMatrix(e, matrix, factor); });
}

int Doruv_GetCameraDefault(int emitter, DORUV_CAMERA* camera)
{
    return WithEmitter(emitter, kError, [&](LoadedEmitter& e) { return GetDefaultCamera(e, camera); });
}

int Doruv_GetView(int emitter, DORUV_VIEW* view)
{
    return WithEmitter(emitter, kError, [&](LoadedEmitter& e) { return GetEmitterView(e, view); });
}
