/* Events, and the single particles that they name.
 *
 * A particle handle is good until its particle dies, after which it is a bad handle or names a younger particle: use it
 * before the next update. That of a DORUV_EVENT_DESTRUCTION only tells which one has gone. With a bad handle, a bad
 * property or a value that is not finite, these functions change nothing and read zeros. */
#ifndef DORUV_COMMON_PARTICLES_H
#define DORUV_COMMON_PARTICLES_H

#include "actions.h"
#include "types.h"

DORUV_BEGIN_DECLARATIONS

typedef struct DORUV_EVENT {
    int kind;                       /**< DORUV_EVENT_ */
    DORUV_PARTICLE_HANDLE particle; /**< 0 when a handle has too few bits for the emitter, type or particle. */
    DORUV_VECTOR3 position;         /**< Where the particle was. */
    DORUV_VECTOR3 point;            /**< Where it went or what it touched; `position` again at birth and death. */
    DORUV_VECTOR3 vector;           /**< The direction in which a collision sends it; else zero. */
} DORUV_EVENT;

/** Takes the next event of the last update. Only those with a DORUV_ACTION_EVENT are reported. A group and its members
 *  have one queue.
 *  @return DORUV_SUCCESS; DORUV_ERROR when none is left, and for a bad handle. */
DORUV_API int Doruv_GetNextEvent(int emitter, DORUV_EVENT* event);

/* A value of yours, which is 0 at birth. */
DORUV_API int Doruv_ParticleGetData(DORUV_PARTICLE_HANDLE particle);
DORUV_API void Doruv_ParticleSetData(DORUV_PARTICLE_HANDLE particle, int value);

/* Its place in the scene after the last simulation step. */
DORUV_API void Doruv_ParticleGetPosition(DORUV_PARTICLE_HANDLE particle, DORUV_VECTOR3* position);
DORUV_API void Doruv_ParticleSetPosition(DORUV_PARTICLE_HANDLE particle, const DORUV_VECTOR3* position);

/* A DORUV_PROPERTY_ as it acts now. The type's curve over the particle's life goes on from a value that you set; while
 * that curve is at 0, setting does nothing. */
DORUV_API float Doruv_ParticleGetProperty(DORUV_PARTICLE_HANDLE particle, int property);
DORUV_API void Doruv_ParticleSetProperty(DORUV_PARTICLE_HANDLE particle, int property, float value);

/* The same for `count` properties, each with its place in `values`. */
DORUV_API void Doruv_ParticleGetProperties(DORUV_PARTICLE_HANDLE particle, int count, const int* properties,
                                           float* values);
DORUV_API void Doruv_ParticleSetProperties(DORUV_PARTICLE_HANDLE particle, int count, const int* properties,
                                           const float* values);

/** @return the radius with which it collides, in the scene. */
DORUV_API float Doruv_ParticleGetRadius(DORUV_PARTICLE_HANDLE particle);

/** Stops it where it is, and frees it from its emitter for the rest of its life. */
DORUV_API void Doruv_ParticleDetaching(DORUV_PARTICLE_HANDLE particle);

/** Kills it, without the event or the action of a natural death unless it was detached. */
DORUV_API void Doruv_ParticleDestruction(DORUV_PARTICLE_HANDLE particle);

DORUV_END_DECLARATIONS

#endif
