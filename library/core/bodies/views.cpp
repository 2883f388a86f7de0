#include "library/core/bodies/views.h"

#include "engine/base/numbers.h"
#include "engine/model/items/camera_item.h"
#include "library/core/host_axes.h"

#include <bit>

namespace Zuverida {
namespace {

/// Whether the vector's length can be taken, which the view needs of both: a NaN or an overflow in it would reach every
/// vertex that turns to the camera.
bool IsMeasurable(const DORUV_VECTOR3& vector)
{
    return std::isfinite(std::bit_cast<VECTOR3>(vector).LengthSquared());
}

/// What an emitter without a camera item is seen through.
constexpr CameraState kDefaultLens{
    .fieldOfView = 0.4712389f, .aspect = 4.0f / 3, .viewportWidth = 1024, .viewportHeight = 768};

MATRIX4 BuildStoredView(const LoadedEmitter& emitter, int viewportHeight)
{
    return emitter.source->item->camera.BuildViewMatrix({}, viewportHeight);
}

CameraState LookAsStored(const LoadedEmitter& emitter, int viewportHeight)
{
    const MATRIX4 view = BuildStoredView(emitter, viewportHeight);
    const MATRIX4 placement = InvertMatrix4(view);
    CameraState state = kDefaultLens;
    state.position = {placement.m[3][0], placement.m[3][1], placement.m[3][2]};
    state.direction = {view.m[0][2], view.m[1][2], view.m[2][2]};
    return state;
}

CameraState LookThrough(const CDoruvCamera& camera, const LoadedEmitter& emitter)
{
    CameraState state = camera.GetState(emitter.running.GetTime() / 1000);
    const BackgroundRect& background = emitter.source->item->backgroundRect;
    if (camera.GetItem().sizeFromBackground && background.width != 0) {
        state.viewportWidth = background.width;
        state.viewportHeight = background.height;
    }
    return state;
}

}  // namespace

DORUV_CAMERA GetContextCamera(const LibraryContext& context)
{
    const VIEW_BASIS& view = context.GetEnvironment().view;
    return {static_cast<int>(view.mode), std::bit_cast<DORUV_VECTOR3>(view.storedEye),
            std::bit_cast<DORUV_VECTOR3>(view.storedDirection)};
}

bool SetContextCamera(LibraryContext& context, const DORUV_CAMERA& camera)
{
    if (camera.mode < DORUV_CAMERA_FREE || camera.mode > DORUV_CAMERA_PARALLEL || !IsMeasurable(camera.position) ||
        !IsMeasurable(camera.direction))
        return false;
    SetGlobalView(context.GetEnvironment().view, std::bit_cast<VECTOR3>(camera.position),
                  std::bit_cast<VECTOR3>(camera.direction), static_cast<ViewMode>(camera.mode));
    return true;
}

int GetDefaultViewMatrix(const LoadedEmitter& emitter, DORUV_MATRIX* matrix, float factor)
{
    if (!matrix || !emitter.running.Is3d())
        return kError;
    *matrix = std::bit_cast<DORUV_MATRIX>(BuildStoredView(emitter, RoundToInt(Camera::kReferenceHeight * factor)));
    return kSuccess;
}

int GetDefaultCamera(const LoadedEmitter& emitter, DORUV_CAMERA* camera)
{
    if (!camera || !emitter.running.Is3d())
        return kError;
    const CameraState state = LookAsStored(emitter, Camera::kReferenceHeight);
    *camera = {DORUV_CAMERA_FREE, ToHost(state.position), ToHost(state.direction)};
    return kSuccess;
}

int GetEmitterView(const LoadedEmitter& emitter, DORUV_VIEW* view)
{
    if (!view || !emitter.running.Is3d())
        return kError;
    const CDoruvCamera* camera = emitter.context.cameras.GetAt(emitter.running.origin.cameraHandle);
    const CameraState state =
        camera ? LookThrough(*camera, emitter) : LookAsStored(emitter, kDefaultLens.viewportHeight);
    // A camera item's roll and clipping planes are the editor's; hosts get the same ones for every view.
    *view = {.position = ToHost(state.position),
             .direction = ToHost(state.direction),
             .up = ToHost(kDefaultLens.up),
             .fieldOfView = state.fieldOfView,
             .aspectRatio = state.aspect,
             .nearPlane = kDefaultLens.nearDistance,
             .farPlane = kDefaultLens.farDistance,
             .viewportWidth = state.viewportWidth,
             .viewportHeight = state.viewportHeight};
    return camera ? kSuccess : kUnknown;
}

}  // namespace Zuverida
