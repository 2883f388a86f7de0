/* Looking inside an emitter. Lock one of its particles types, work on it, and unlock it.
 *
 * Functions without a handle work on the locked type. Unless they say otherwise they answer DORUV_SUCCESS, or
 * DORUV_ERROR without a lock and for a value that is not finite. Duplicates share orientation, tail and path. */
#ifndef DORUV_COMMON_PARTICLE_TYPES_H
#define DORUV_COMMON_PARTICLE_TYPES_H

#include "keys.h"
#include "properties.h"
#include "types.h"

DORUV_BEGIN_DECLARATIONS

/** @return the number of an emitter's types; 0 for a group and for a bad handle. */
DORUV_API int Doruv_GetParticlesTypeCount(int emitter);

/** @return the name of a type, valid while the emitter is loaded; NULL for a bad handle or index. */
DORUV_API const char* Doruv_GetParticlesTypeName(int emitter, int type);

/** There is one lock for all contexts. It also ends when its emitter goes.
 *  @return DORUV_SUCCESS; DORUV_ERROR while it is held, for a group, and for a bad handle or index. */
DORUV_API int Doruv_LockParticlesType(int emitter, int type);

DORUV_API int Doruv_UnlockParticlesType(void);

/* ---- Settings ---------------------------------------------------------------------------------------------------- */

enum {
    DORUV_PARTICLES_PLAIN = 0,
    DORUV_PARTICLES_PATH = 1, /**< They follow the type's path. */
    DORUV_PARTICLES_BEAM = 2, /**< Each is a strip along the type's path. */
    DORUV_PARTICLES_TRAIL = 3,
    DORUV_PARTICLES_TRACK_BEAM = 4 /**< Each is a strip along the emitter's position keys. */
};

/** @return one of those. */
DORUV_API int Doruv_GetParticlesTypeMode(void);

DORUV_API int Doruv_GetParticlesTypeVariableCount(void);

/** A curve is read at its start. Fails also for a bad index. */
DORUV_API int Doruv_GetParticlesTypeVariable(int index, DORUV_VARIABLE* variable);

/** How the pictures of a 3D emitter stand. AROUND is upright along the axis, and turned about it to the camera. */
enum {
    DORUV_FACING_X = 0,
    DORUV_FACING_Y = 1,
    DORUV_FACING_Z = 2,
    DORUV_FACING_VECTOR = 3,
    DORUV_FACING_CAMERA = 4,
    DORUV_AROUND_X = 5,
    DORUV_AROUND_Y = 6,
    DORUV_AROUND_Z = 7,
    DORUV_AROUND_VECTOR = 8,
    DORUV_FACING_EYE = 9 /**< Each turns to the camera's position. It can be neither set nor changed. */
};

typedef struct DORUV_ORIENTATION {
    int kind;
    DORUV_VECTOR3 vector; /**< For the two VECTOR kinds. It reads back with length 1, and as zero for the others. */
} DORUV_ORIENTATION;

DORUV_API int Doruv_GetOrientation(DORUV_ORIENTATION* orientation);

/** Fails also for a bad kind, and for a vector that is needed and zero. */
DORUV_API int Doruv_SetOrientation(const DORUV_ORIENTATION* orientation);

/** What becomes of the living particles at Doruv_SetEmitterPositionWithTail. */
enum {
    DORUV_EXISTING_TAIL = 0, /**< They are drawn out along the way. */
    DORUV_EXISTING_DESTROY = 1,
    DORUV_EXISTING_MOVE = 2,
    DORUV_EXISTING_NO_MOVE = 3,
    DORUV_EXISTING_MOVE_DEFAULT = 4 /**< As the emitter's position mode says. */
};

/** The same values under the names of the tail's own field. */
enum {
    DORUV_TAIL_EXISTING_PARTICLES_TAIL = DORUV_EXISTING_TAIL,
    DORUV_TAIL_EXISTING_PARTICLES_DESTROY = DORUV_EXISTING_DESTROY,
    DORUV_TAIL_EXISTING_PARTICLES_MOVE = DORUV_EXISTING_MOVE,
    DORUV_TAIL_EXISTING_PARTICLES_NOMOVE = DORUV_EXISTING_NO_MOVE,
    DORUV_TAIL_EXISTING_PARTICLES_MOVE_DEFAULT = DORUV_EXISTING_MOVE_DEFAULT
};

/** How a type fills the way at Doruv_SetEmitterPositionWithTail. */
typedef struct DORUV_TAIL {
    int existing_particles;
    float factor;                 /**< On the type's own number, when `count` is 0. */
    int count;                    /**< Particles. */
    float distance;               /**< Above 0, the length of way to which those two apply; else the whole way. */
    float step;                   /**< Above 0, the distance between particles; below 0 they are spread evenly. */
    bool rand;                    /**< Spread them evenly even when `step` is 0; any left over lie at random. */
    bool single_source;           /**< One row for all emission directions and parent particles. */
    bool direction;               /**< They move in the direction of the jump. */
    float animation_position;     /**< The percent of the emitter's life whose curves count; outside 0 to 100, now. */
    float over_life1, over_life2; /**< The range of their age at birth, in percent. */
    float size1, size2;           /**< Their size at the end and at the start of the way; both 0 for their own. */
    bool emitter_end;             /**< Also after the emitter's life has ended. */
} DORUV_TAIL;

DORUV_API int Doruv_GetTailProperties(DORUV_TAIL* tail);

/** Fails also for a bad `existing_particles`. */
DORUV_API int Doruv_SetTailProperties(const DORUV_TAIL* tail);

/* ---- The path ------------------------------------------------------------------------------------------------------
 *
 * It is made of position keys. These fail also for a type that has no path. */

/** @return the number of keys. */
DORUV_API int Doruv_GetPathLength(void);

/** @param keys room for that many. */
DORUV_API int Doruv_GetPath(DORUV_KEY* keys);

/** Replaces the keys by at least two, in any order. A failure changes nothing. */
DORUV_API int Doruv_SetPath(int count, const DORUV_KEY* keys);

/* ---- Walking the particles --------------------------------------------------------------------------------------- */

/** A particle as it would be drawn now. */
typedef struct DORUV_PARTICLE {
    DORUV_VECTOR3 position;
    float size;         /**< Its width. */
    float heightFactor; /**< Height over width. */
    float angle;        /**< Degrees. */
    unsigned int color; /**< 0xAARRGGBB */
} DORUV_PARTICLE;

/** Takes the next visible particle, in drawing order. Each lock walks them once; DORUV_ERROR is the end. */
DORUV_API int Doruv_GetNextParticle(DORUV_PARTICLE* particle);

/* As Doruv_MoveEmitterParticles and Doruv_RotateEmitterParticles, for the particle last taken. Without one they do
 * nothing. */

DORUV_API void Doruv_MoveParticle(const DORUV_VECTOR3* offset);
DORUV_API void Doruv_RotateParticle(const DORUV_QUATERNION* rotation);

DORUV_END_DECLARATIONS

#endif
