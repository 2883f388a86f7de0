// The exports that only the shared library has, and those whose results differ from the interface with contexts.

#include "library/core/bodies/keys.h"
#include "library/core/bodies/physics.h"
#include "library/core/bodies/placement.h"
#include "library/core/bodies/rendering.h"
#include "library/core/bodies/views.h"
#include "library/core/host_values.h"
#include "library/include/doruv/doruv3d.h"

using namespace Zuverida;

namespace {

constexpr ObstacleTypes kObstacleTypes{
    {DORUV_OBSTACLE_FLAT, DORUV_OBSTACLE_FLAT, DORUV_OBSTACLE_SPHERE, DORUV_OBSTACLE_TRIANGLES}};

int CreateObstacle(LibraryContext& context, const DORUV_OBSTACLE* data, const DORUV_VECTOR3* position, int cellSize)
{
    const std::optional place = ReadVector(position);
    const auto shape = place ? ReadObstacleShape(data, cellSize, kObstacleTypes) : nullptr;
    return shape ? context.GetEnvironment().obstacles.Create(*place, shape) : kError;
}

}  // namespace

const char* Doruv_GetVersion()
{
    return "Doruv Ziridiriv API 3D 3.18";
}

int Doruv_OpenStream(int stream)
{
    return WithCurrentContext(kError, [&](LibraryContext& c) {
        CDoruvStream* source = c.streams.GetAt(stream);
        const OpenedFile opened = source ? c.files.Add(*source) : OpenedFile();
        return opened.slot != 0 && !opened.wasOpen ? opened.slot : kError;
    });
}

int Doruv_GetMaterial(int index, DORUV_MATERIAL* material)
{
    return WithCurrentContext(kError, [&](LibraryContext& c) { return GetMaterial(c, index, material); });
}

int Doruv_GetCamera(DORUV_CAMERA* camera)
{
    return WithCurrentContext(kError, [&](LibraryContext& c) {
        return WriteResult(camera, GetContextCamera(c)) == kSuccess ? camera->mode : kError;
    });
}

int Doruv_SetCamera(const DORUV_CAMERA* camera)
{
    return WithCurrentContext(kError,
                              [&](LibraryContext& c) { return ToResult(camera && SetContextCamera(c, *camera)); });
}

int Doruv_SetBBoxPeriod(int emitter, int period)
{
    return WithEmitter(emitter, kError,
                       [&](CDoruvEmitter& e) { return SetBoxPeriod(e, period, ClearedBox::StaysValid); });
}

int Doruv_GetKeyCount(int emitter, int type)
{
    return WithEmitter(emitter, 0, [&](CDoruvEmitter& e) { return GetKeyCount(e, type).value_or(0); });
}

int Doruv_GetAttachedPhysicObjects(int kind, int* handles)
{
    return WithLockedType(kError,
                          [&](LockedType& locked) { return GetAttachedObjects(locked, kind, handles, kSuccess); });
}

int Doruv_DuplicatePhysicObject(int kind, int handle)
{
    return WithCurrentContext(kError,
                              [&](LibraryContext& c) { return DuplicatePhysicObject(c, kind, handle, kNoHandle); });
}

int Doruv_CreateObstacle(const DORUV_OBSTACLE* data, const DORUV_VECTOR3* position, int cellSize)
{
    return WithCurrentContext(kError, [&](LibraryContext& c) { return CreateObstacle(c, data, position, cellSize); });
}

int Doruv_GetObstacleData(int obstacle, DORUV_OBSTACLE* data)
{
    return WithCurrentContext(kError,
                              [&](LibraryContext& c) { return GetObstacleData(c, obstacle, data, kObstacleTypes); });
}

int Doruv_SetObstacleData(int obstacle, const DORUV_OBSTACLE* data, int cellSize)
{
    return WithObstacle(obstacle, kError,
                        [&](CDoruvObstacle& o) { return SetObstacleData(o, data, cellSize, kObstacleTypes); });
}
