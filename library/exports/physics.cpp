#include "library/include/doruv/common/physics.h"

#include "library/core/bodies/physics.h"
#include "library/core/host_axes.h"

using namespace Zuverida;

int Doruv_GetAttachedPhysicObjectsCount(int kind)
{
    return WithLockedType(kError, [&](LockedType& locked) { return GetAttachedObjectCount(locked, kind); });
}

int Doruv_DestroyPhysicObject(int kind, int handle)
{
    return WithContextOf(handle, kError,
                         [&](LibraryContext& c) { return DestroyPhysicObject(c, kind, GetHandleSlot(handle)); });
}

int Doruv_DestroyAllPhysicObjects(int kind)
{
    return WithCurrentContext(kError, [&](LibraryContext& c) { return DestroyAllPhysicObjects(c, kind); });
}

int Doruv_GetObstaclePosition(int obstacle, DORUV_VECTOR3* position)
{
    WriteResult(position, {});
    return WithObstacle(obstacle, kError,
                        [&](CDoruvObstacle& o) { return WriteResult(position, ToHost(o.GetPosition())); });
}

int Doruv_SetObstaclePosition(int obstacle, const DORUV_VECTOR3* position)
{
    return WithObstacle(obstacle, kError, [&](CDoruvObstacle& o) { return SetObstaclePosition(o, position); });
}

int Doruv_CreateWind(const DORUV_WIND* data)
{
    return WithCurrentContext(kError, [&](LibraryContext& c) { return CreateWind(c, data); });
}

int Doruv_GetWindData(int wind, DORUV_WIND* data)
{
    return WithWind(wind, kError, [&](CDoruvWind& w) { return WriteResult(data, GetWindData(w)); });
}

int Doruv_SetWindData(int wind, const DORUV_WIND* data)
{
    return WithWind(wind, kError, [&](CDoruvWind& w) { return SetWindData(w, data); });
}
