/* The particle library for games: link libdoruv3d.so. CMake finds it as doruv3d::doruv3d, and pkg-config as doruv3d.
 *
 * The process has one set of files, streams, emitters, physics objects, atlases and materials, and one camera. Where
 * the common headers speak of a context they mean that set, and a slot is the same as a handle. It is there from the
 * start, and Doruv_DestroyAll empties it but for the camera, the materials and the shader programs.
 *
 * Passes that have a shader technique are given composed HLSL programs, which Doruv_GetNextAtlasChange announces
 * by number. No function hands out their text, so give effects for this library materials without techniques.
 *
 * common/types.h has the rules that hold for every function. Do not include doruv.h in the same program. */
#ifndef DORUV3D_H
#define DORUV3D_H

#include "common/types.h"

/** Names one particle: the emitter's handle in the low 11 bits, then 5 bits of particles type and 16 of particle. */
typedef uint32_t DORUV_PARTICLE_HANDLE;

#include "common/functions.h"

DORUV_BEGIN_DECLARATIONS

/* ---- Rendering --------------------------------------------------------------------------------------------------- */

/** Copies the camera, as it was set.
 *  @return its mode, DORUV_CAMERA_; DORUV_ERROR for NULL. */
DORUV_API int Doruv_GetCamera(DORUV_CAMERA* camera);

/** Sets the camera, which sorts and turns 3D particles and picks levels of detail. With a zero direction it goes on
 *  looking where it did.
 *  @return DORUV_SUCCESS; DORUV_ERROR, with the camera as it was, for an unknown mode and for a position or direction
 *  that is not finite or too long for its length to be a float. */
DORUV_API int Doruv_SetCamera(const DORUV_CAMERA* camera);

/* ---- Obstacles --------------------------------------------------------------------------------------------------- */

/** The types of DORUV_OBSTACLE. */
enum {
    DORUV_OBSTACLE_FLAT = -1, /**< Any shape of a 2D effect. It can be neither made nor described. */
    DORUV_OBSTACLE_SPHERE = 3,
    DORUV_OBSTACLE_TRIANGLES = 4
};

/** Makes an obstacle for 3D emitters from a copy of the shape. It stays until you destroy it, and acts on the particles
 *  types that you give an action for it with Doruv_CreateAction.
 *  @param cellSize as for Doruv_SetObstacleData: 0, or 8 and more.
 *  @return its handle; DORUV_ERROR for any other cell size, a bad type, a negative radius or count, and a value that is
 *  not finite. */
DORUV_API int Doruv_CreateObstacle(const DORUV_OBSTACLE* data, const DORUV_VECTOR3* position, int cellSize);

/* ---- Effect files ------------------------------------------------------------------------------------------------ */

/** Opens the effect file in a stream that is in read mode. Emitters are read from the stream as they are loaded, so
 *  leave it alone until the file is closed; that also empties the stream, but its handle stays until Doruv_StreamClose.
 *  A stream from which no file is kept, after a failure or for a file that is open already, is emptied at once in the
 *  same way; one that is not in read mode is refused and left as it is. Over Doruv_StreamOpenMemory with a size, this
 *  is the way to open bytes that you do not trust.
 *  @return the file's handle; DORUV_ERROR for every failure, and for a file that is open already. */
DORUV_API int Doruv_OpenStream(int stream);

DORUV_END_DECLARATIONS

#endif
