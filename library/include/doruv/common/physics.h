/* Obstacles and winds. They belong to a context, and act on the particles types that have an action for them.
 *
 * Those that an effect names are made when it is loaded, are shared by all its emitters, and go with their last action.
 * Unless they say otherwise, the functions answer DORUV_SUCCESS, or DORUV_ERROR for a bad handle or kind and for a
 * value that is not finite. */
#ifndef DORUV_COMMON_PHYSICS_H
#define DORUV_COMMON_PHYSICS_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

/** Kinds of object. A magnet is an emitter, so only the next two functions take that kind. */
enum { DORUV_PHYSIC_OBSTACLE = 0, DORUV_PHYSIC_WIND = 1, DORUV_PHYSIC_MAGNET = 2 };

/** @return how many objects of a kind are attached to the locked particles type; DORUV_ERROR without a lock. */
DORUV_API int Doruv_GetAttachedPhysicObjectsCount(int kind);

/** Writes that many handles.
 *  @return DORUV_SUCCESS; DORUV_ERROR without a lock; with contexts, 0 when there are none. */
DORUV_API int Doruv_GetAttachedPhysicObjects(int kind, int* handles);

/** Makes a copy that is attached to nothing, and stays until you destroy it.
 *  @return its handle; DORUV_ERROR for a bad handle; for a bad kind DORUV_ERROR, but 0 in doruv3d. */
DORUV_API int Doruv_DuplicatePhysicObject(int kind, int handle);

/** Destroys an object with all actions that name it. */
DORUV_API int Doruv_DestroyPhysicObject(int kind, int handle);

/** The same for all objects of a kind in the current context. */
DORUV_API int Doruv_DestroyAllPhysicObjects(int kind);

/* ---- Obstacles --------------------------------------------------------------------------------------------------- */

typedef struct DORUV_TRIANGLE {
    DORUV_VECTOR3 corners[3];
} DORUV_TRIANGLE;

/** A shape, relative to the position of its obstacle. */
typedef struct DORUV_OBSTACLE {
    int type;     /**< DORUV_OBSTACLE_, which doruv.h and doruv3d.h number differently. */
    float radius; /**< Of a circle or sphere. */
    int count;    /**< Triangles or segments. */
    /** For segments, cast a pointer to two DORUV_VECTOR3 for each. */
    const DORUV_TRIANGLE* triangles;
} DORUV_OBSTACLE;

/** Of a 2D shape, only the type is told. The triangles are valid until the next call for an obstacle of the same
 *  context, or until that context goes. */
DORUV_API int Doruv_GetObstacleData(int obstacle, DORUV_OBSTACLE* data);

/** Replaces the shape by a copy of this one. Fails also for a bad type, a negative radius and a negative count.
 *  @param cellSize 8 or more sorts the triangles or segments into a grid with cells of that size, which makes
 *  collisions with many of them faster; 0 for none. Any other size fails, a negative one too. */
DORUV_API int Doruv_SetObstacleData(int obstacle, const DORUV_OBSTACLE* data, int cellSize);

/** `position` is zero after a failure. */
DORUV_API int Doruv_GetObstaclePosition(int obstacle, DORUV_VECTOR3* position);

/** An animated obstacle takes its whole track along. */
DORUV_API int Doruv_SetObstaclePosition(int obstacle, const DORUV_VECTOR3* position);

/* ---- Winds ------------------------------------------------------------------------------------------------------- */

/** A push that is the same everywhere: `vector` times `strength` units per second. */
typedef struct DORUV_WIND {
    DORUV_VECTOR3 vector;
    float strength;
} DORUV_WIND;

/** Makes a wind in the current context, for 2D and 3D emitters alike.
 *  @return its handle; DORUV_ERROR for a value that is not finite. */
DORUV_API int Doruv_CreateWind(const DORUV_WIND* data);

DORUV_API int Doruv_GetWindData(int wind, DORUV_WIND* data);

/** An animated wind is animated no longer. */
DORUV_API int Doruv_SetWindData(int wind, const DORUV_WIND* data);

DORUV_END_DECLARATIONS

#endif
