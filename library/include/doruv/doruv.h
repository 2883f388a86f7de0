/* The particle library with contexts: link libdoruv.a, then -lstdc++ -lz -lm.
 *
 * A context is a complete, independent set of files, streams, emitters, physics objects, atlases, materials and a
 * camera. One context is current, and serves the functions that take no handle. A handle carries the number of its own
 * context, so it works whichever is current. A program that needs only one never has to mention them: context 9 is
 * there from the start.
 *
 * common/types.h has the rules that hold for every function. Do not include doruv3d.h in the same program. */
#ifndef DORUV_H
#define DORUV_H

#include "common/types.h"

/** Names one particle: the emitter's handle in the low 32 bits, then 26 bits of particle and 6 of particles type. */
typedef uint64_t DORUV_PARTICLE_HANDLE;

#include "common/functions.h"

DORUV_BEGIN_DECLARATIONS

/* ---- Contexts ---------------------------------------------------------------------------------------------------- */

/** Makes a new, empty context and makes it current.
 *  @return its number, 1 to 127; DORUV_ERROR when all of those are taken. */
DORUV_API int Doruv_CreateContext(void);

/** Destroys a context with all that it holds. Its number is the next to be given out. When it was the current one,
 *  functions that need a current context fail until another is selected or created.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a number that names no context. */
DORUV_API int Doruv_DestroyContext(int context);

/** Makes a context current.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a number that names no context. */
DORUV_API int Doruv_SelectContext(int context);

/** @return the number of the current context. */
DORUV_API int Doruv_GetContext(void);

/** @return the context number that a handle carries, whether or not the handle is valid; 0 for the handle 0. */
DORUV_API int Doruv_GetHMContext(int handle);

/* ---- What the current context holds -------------------------------------------------------------------------------
 *
 * Each function writes up to `capacity` slots, in rising order, and answers how many it wrote. With a NULL array or a
 * capacity below 1 it answers how many there are. Without a current context that is 0.
 * A slot is not a handle: make one with DORUV_HANDLE. */

#define DORUV_HANDLE(context, slot) ((context) << 24 | (slot))

DORUV_API int Doruv_ContextFiles(int* slots, int capacity);
DORUV_API int Doruv_ContextStreams(int* slots, int capacity);
DORUV_API int Doruv_ContextObstacles(int* slots, int capacity);
DORUV_API int Doruv_ContextWinds(int* slots, int capacity);
DORUV_API int Doruv_ContextCameras(int* slots, int capacity);
/** Leaves out the members of groups, and lists in no fixed order. */
DORUV_API int Doruv_ContextEmitters(int* slots, int capacity);

/* ---- Rendering --------------------------------------------------------------------------------------------------- */

typedef struct DORUV_RENDER_STATE_LIST {
    int count;
    const DORUV_RENDER_STATE* states; /**< Valid until the emitter is next prepared, or goes. */
} DORUV_RENDER_STATE_LIST;

/** Takes all render-state changes of the current batch at once, in place of Doruv_GetNextRenderState.
 *  The list is empty for a render context that is not valid. */
DORUV_API void Doruv_GetRenderStateList(void* renderContext, DORUV_RENDER_STATE_LIST* list);

/** Copies the camera of the current context, as it was set. Does nothing without a current context. */
DORUV_API void Doruv_GetCamera(DORUV_CAMERA* camera);

/** Sets the camera of the current context, which sorts and turns 3D particles and picks levels of detail.
 *  @return DORUV_SUCCESS; DORUV_ERROR, with the camera as it was, for an unknown mode, for a position or direction that
 *  is not finite or too long for its length to be a float, and for a zero direction in a mode that needs one. */
DORUV_API int Doruv_SetCamera(const DORUV_CAMERA* camera);

/* ---- Obstacles --------------------------------------------------------------------------------------------------- */

/** The types of DORUV_OBSTACLE. The first two are for 2D emitters, the others for 3D ones. */
enum {
    DORUV_OBSTACLE_CIRCLE = 0,
    DORUV_OBSTACLE_SEGMENTS = 1,
    DORUV_OBSTACLE_SPHERE = 2,
    DORUV_OBSTACLE_TRIANGLES = 3
};

/* ---- Effect files ------------------------------------------------------------------------------------------------ */

/** Opens the effect file in a stream that is in read mode, in the stream's context. Emitters are read from the stream
 *  as they are loaded, so leave it alone until the file is closed; that also empties the stream, but its handle stays
 *  until Doruv_StreamClose. A stream from which no file is kept, after a failure or for a file that is open already
 *  (whose handle this answers), is emptied at once in the same way. A stream that is not in read mode is refused and
 *  left as it is. Over Doruv_StreamOpenMemory with a size, this is the way to open bytes that you do not trust.
 *  @return the file's handle; DORUV_ERROR for every failure. */
DORUV_API int Doruv_OpenStream(int stream);

DORUV_END_DECLARATIONS

#endif
