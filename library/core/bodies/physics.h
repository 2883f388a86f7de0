#pragma once

#include "library/core/guards.h"
#include "library/include/doruv/common/physics.h"

namespace Zuverida {

int GetAttachedObjectCount(const LockedType& locked, int kind);
/// @param none the result when there is nothing to write.
int GetAttachedObjects(const LockedType& locked, int kind, int* handles, int none);

/// @param badKind the result for a kind that names no table.
int DuplicatePhysicObject(LibraryContext& context, int kind, int slot, int badKind);
int DestroyPhysicObject(LibraryContext& context, int kind, int slot);
int DestroyAllPhysicObjects(LibraryContext& context, int kind);

/// The numbers by which an interface knows the kinds of shape. It cannot make a kind whose number is negative.
struct ObstacleTypes {
    std::array<int, 4> byKind;  ///< by `ObstacleShapeKind`
};

/// Null for a record or a cell size that is refused. A negative size counts as 0.
std::shared_ptr<const CObstacleObject> ReadObstacleShape(const DORUV_OBSTACLE* data, int cellSize,
                                                         const ObstacleTypes& types);
int GetObstacleData(LibraryContext& context, int slot, DORUV_OBSTACLE* data, const ObstacleTypes& types);
int SetObstacleData(CDoruvObstacle& obstacle, const DORUV_OBSTACLE* data, int cellSize, const ObstacleTypes& types);
int SetObstaclePosition(CDoruvObstacle& obstacle, const DORUV_VECTOR3* position);

int CreateWind(LibraryContext& context, const DORUV_WIND* data);
DORUV_WIND GetWindData(const CDoruvWind& wind);
int SetWindData(CDoruvWind& wind, const DORUV_WIND* data);

}  // namespace Zuverida
