/* The rules that hold for every function, and the types that all families use.
 *
 * Handles.  Files, streams, emitters, obstacles and winds are named by ints above 0. Every function checks its handles:
 *           one that is 0, dead or made up is a "bad handle", changes nothing and gets the failure value that the
 *           function states. Each kind has numbers of its own, and the number of a dead object is given out again:
 *           from then on an old copy of the handle is good, and names the new object. Forget a handle when its
 *           object goes.
 * Pointers. A record is read or written during the call only, and NULL fails as a bad handle does unless the function
 *           gives it a meaning. What a function returns belongs to the library: never free it.
 * Text      is zero-terminated UTF-8.
 * Times     are milliseconds.
 * Vectors   are in the axes chosen with Doruv_SetAxis.
 * Threads.  Nothing is locked: call the library from one thread at a time.
 * Files.    A damaged effect file or saved state is refused with the function's failure value. */
#ifndef DORUV_COMMON_TYPES_H
#define DORUV_COMMON_TYPES_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
#define DORUV_BEGIN_DECLARATIONS extern "C" {
#define DORUV_END_DECLARATIONS }
#else
#define DORUV_BEGIN_DECLARATIONS
#define DORUV_END_DECLARATIONS
#endif

#ifdef __GNUC__
#define DORUV_API __attribute__((visibility("default")))
#else
#define DORUV_API
#endif

/** Results. All are negative, so that a function can answer either one of them or a handle. */
enum {
    DORUV_SUCCESS = -1,
    DORUV_ERROR = -2,  /**< A bad handle, index or argument, or nothing left to take. */
    DORUV_UNKNOWN = -3 /**< A further failure, which the function describes. */
};

typedef struct DORUV_VECTOR3 {
    float x, y, z;
} DORUV_VECTOR3;

/** A rotation. Its x, y and z follow the axes like a vector; w stays as it is. */
typedef struct DORUV_QUATERNION {
    float x, y, z, w;
} DORUV_QUATERNION;

#endif
