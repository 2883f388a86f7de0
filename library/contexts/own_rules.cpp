// The exports whose results differ from those of the shared library.

#include "library/core/bodies/files.h"
#include "library/core/bodies/keys.h"
#include "library/core/bodies/physics.h"
#include "library/core/bodies/placement.h"
#include "library/core/bodies/rendering.h"
#include "library/core/bodies/views.h"
#include "library/include/doruv/doruv.h"

using namespace Zuverida;

namespace {

constexpr ObstacleTypes kObstacleTypes{
    {DORUV_OBSTACLE_CIRCLE, DORUV_OBSTACLE_SEGMENTS, DORUV_OBSTACLE_SPHERE, DORUV_OBSTACLE_TRIANGLES}};

bool LacksDirection(const DORUV_CAMERA& camera)
{
    const DORUV_VECTOR3& direction = camera.direction;
    return camera.mode != DORUV_CAMERA_PERSPECTIVE && VectorLength(direction.x, direction.y, direction.z) == 0;
}

DORUV_RENDER_STATE_LIST TakeRenderStates(CParticleSorter& sorter)
{
    // Hosts read the changes in place.
    static_assert(sizeof(DORUV_RENDER_STATE) == sizeof(STATE_CHANGE));
    const std::span<const STATE_CHANGE> changes = sorter.TakeRenderStateChanges();
    return {static_cast<int>(changes.size()), reinterpret_cast<const DORUV_RENDER_STATE*>(changes.data())};
}

}  // namespace

const char* Doruv_GetVersion()
{
    return "Doruv Ziridiriv API 3D 3.54";
}

int Doruv_OpenStream(int stream)
{
    return WithContextOf(stream, kError, [&](LibraryContext& c) {
        CDoruvStream* source = c.streams.GetAt(GetHandleSlot(stream));
        const int slot = source ? c.files.Add(*source).slot : 0;
        return slot != 0 ? c.HandleOf(slot) : kError;
    });
}

void Doruv_GetRenderStateList(void* renderContext, DORUV_RENDER_STATE_LIST* list)
{
    if (list)
        *list = WithRenderContext(renderContext, DORUV_RENDER_STATE_LIST{}, TakeRenderStates);
}

int Doruv_GetMaterial(int index, DORUV_MATERIAL* material)
{
    const int result = WithCurrentContext(kError, [&](LibraryContext& c) { return GetMaterial(c, index, material); });
    if (result == kSuccess)
        material->reserved = 0;
    return result;
}

void Doruv_GetCamera(DORUV_CAMERA* camera)
{
    if (camera)
        WithCurrentContext(kNoResult, [&](LibraryContext& c) { *camera = GetContextCamera(c); });
}

int Doruv_SetCamera(const DORUV_CAMERA* camera)
{
    return WithCurrentContext(kError, [&](LibraryContext& c) {
        return ToResult(camera && !LacksDirection(*camera) && SetContextCamera(c, *camera));
    });
}

int Doruv_SetBBoxPeriod(int emitter, int period)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return SetBoxPeriod(e, period, ClearedBox::Invalid); });
}

int Doruv_GetKeyCount(int emitter, int type)
{
    return WithEmitter(emitter, 0, [&](CDoruvEmitter& e) { return GetKeyCount(e, type).value_or(kError); });
}

int Doruv_GetAttachedPhysicObjects(int kind, int* handles)
{
    return WithLockedType(kError, [&](LockedType& locked) { return GetAttachedObjects(locked, kind, handles, 0); });
}

int Doruv_DuplicatePhysicObject(int kind, int handle)
{
    return WithContextOf(handle, kError, [&](LibraryContext& c) {
        return DuplicatePhysicObject(c, kind, GetHandleSlot(handle), kError);
    });
}

int Doruv_GetObstacleData(int obstacle, DORUV_OBSTACLE* data)
{
    return WithContextOf(obstacle, kError, [&](LibraryContext& c) {
        return GetObstacleData(c, GetHandleSlot(obstacle), data, kObstacleTypes);
    });
}

int Doruv_SetObstacleData(int obstacle, const DORUV_OBSTACLE* data, int cellSize)
{
    return WithObstacle(obstacle, kError,
                        [&](CDoruvObstacle& o) { return SetObstacleData(o, data, cellSize, kObstacleTypes); });
}
