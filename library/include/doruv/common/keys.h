/* The keys of the track that an emitter follows. Each emitter, group and member has a track of its own.
 *
 * Unless they say otherwise, the functions answer DORUV_SUCCESS, or DORUV_ERROR for a bad handle, type or index and for
 * a value that is not finite. */
#ifndef DORUV_COMMON_KEYS_H
#define DORUV_COMMON_KEYS_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

/** Types of key. The keys of a type are numbered in the order of their times. */
enum { DORUV_KEY_POSITION = 0, DORUV_KEY_SCALE = 1, DORUV_KEY_ROTATION = 2, DORUV_KEY_OPACITY = 3 };

/** A key of any type. The fields of the other types are ignored, and read back as 0. */
typedef struct DORUV_KEY {
    float time; /**< Milliseconds. It is rounded down to a frame of the track. */

    DORUV_VECTOR3 position;
    /** A third of the way from `position` to the Bezier control points before and after it. */
    DORUV_VECTOR3 inHandle, outHandle;

    float scale; /**< Percent. */

    int turns; /**< Whole turns on top of `orientation`. */
    DORUV_QUATERNION orientation;

    float opacity; /**< Percent. */
} DORUV_KEY;

/** @return the number of keys of a type; 0 for a bad handle; for a bad type DORUV_ERROR, but 0 in doruv3d. */
DORUV_API int Doruv_GetKeyCount(int emitter, int type);

DORUV_API int Doruv_GetKey(int emitter, int type, DORUV_KEY* key, int index);

/** Changes the value of a key, and leaves its time. */
DORUV_API int Doruv_SetKey(int emitter, int type, const DORUV_KEY* key, int index);

/** Adds a key, behind any others at its frame. */
DORUV_API int Doruv_CreateKey(int emitter, int type, const DORUV_KEY* key);

DORUV_API int Doruv_DeleteKey(int emitter, int type, int index);

DORUV_END_DECLARATIONS

#endif
