/* Where an emitter stands, and how much room its particles take. Lengths are the effect's units: pixels, in 2D.
 *
 * An emitter follows the keys of a track of its own. Placing it moves, turns or scales that whole track, so that it is
 * where you put it now and keeps its animation from there on. A group carries its members along.
 *
 * Functions that answer an int answer DORUV_SUCCESS, or DORUV_ERROR for a bad handle and a value that is not finite. */
#ifndef DORUV_COMMON_PLACEMENT_H
#define DORUV_COMMON_PLACEMENT_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

/* ---- Position ---------------------------------------------------------------------------------------------------- */

/** `position` is zero after a failure. */
DORUV_API int Doruv_GetEmitterPosition(int emitter, DORUV_VECTOR3* position);

/** Living particles come along or stay behind, as the position mode says. */
DORUV_API int Doruv_SetEmitterPosition(int emitter, const DORUV_VECTOR3* position);

/** Also fills the way with particles, as the DORUV_TAIL of each type says. This includes an update of no time. A 2D
 *  emitter takes z as 0, wherever it stood before. */
DORUV_API int Doruv_SetEmitterPositionWithTail(int emitter, const DORUV_VECTOR3* position);

/** Takes the living particles along in any mode, and the obstacles that are attached to them too. The actions of its
 *  types stay as they are, with those that you created or destroyed. */
DORUV_API int Doruv_SetEmitterPositionWithAttachedPhysicObjects(int emitter, const DORUV_VECTOR3* position);

/** The position mode and the direction mode belong to the effect that an emitter plays, and not to the emitter alone:
 *  setting one on an emitter sets it on its duplicates too, and on the original of a duplicate.
 *  @return whether living particles move with the emitter; true for a bad handle. */
DORUV_API bool Doruv_GetEmitterPositionMode(int emitter);
DORUV_API int Doruv_SetEmitterPositionMode(int emitter, bool particlesFollow);

/** Moves the living particles and not the emitter. The offset is scaled with the emitter. */
DORUV_API int Doruv_MoveEmitterParticles(int emitter, const DORUV_VECTOR3* offset);

/* ---- Direction -----------------------------------------------------------------------------------------------------
 *
 * Of a rotation, a 2D emitter takes the turn about the effect's z. */

/** `direction` is all zeros after a failure. */
DORUV_API int Doruv_GetEmitterDirection(int emitter, DORUV_QUATERNION* direction);

/** Living particles turn along or stay as they are, as the direction mode says. */
DORUV_API int Doruv_SetEmitterDirection(int emitter, const DORUV_QUATERNION* direction);

/** Shared with the duplicates, as the position mode is.
 *  @return whether living particles turn with the emitter; true for a bad handle. */
DORUV_API bool Doruv_GetEmitterDirectionMode(int emitter);
DORUV_API int Doruv_SetEmitterDirectionMode(int emitter, bool particlesFollow);

/** Turns the living particles around the emitter, and not the emitter. */
DORUV_API int Doruv_RotateEmitterParticles(int emitter, const DORUV_QUATERNION* rotation);

/* ---- Scale ------------------------------------------------------------------------------------------------------- */

/** @return the factor on all sizes and distances, which for a group is its own; 1 for a bad handle. */
DORUV_API float Doruv_GetScale(int emitter);

/** Fails also for a scale that is not above 0, and for one above 1,000,000, which could carry vertices out of the range
 *  of a float. */
DORUV_API int Doruv_SetScale(int emitter, float scale);

/* ---- Bounding boxes ---------------------------------------------------------------------------------------------- */

/** Along the axes of the scene, from the smaller corner to the larger. */
typedef struct DORUV_BOX {
    float x1, y1, z1;
    float x2, y2, z2;
} DORUV_BOX;

/** The box around the particles as it was last measured. Fails also, with a box of zeros, when it has not been
 *  measured or there was no particle. */
DORUV_API int Doruv_GetBBox(int emitter, DORUV_BOX* box);

/** Measures it now, which costs about as much as filling the vertices. */
DORUV_API int Doruv_RecalcBBox(int emitter);

/** Has it measured every `period` simulation steps. At 0 or below, as at first, it never is, and the box is cleared;
 *  in doruv3d Doruv_GetBBox then goes on succeeding, with zeros. */
DORUV_API int Doruv_SetBBoxPeriod(int emitter, int period);

/** @return that period; 0 for a bad handle. */
DORUV_API int Doruv_GetBBoxPeriod(int emitter);

/** The box that the artist stored for the emitter's whole life, placed as the emitter is now. It needs no measuring,
 *  and so suits culling. Where the file stores none (the editor's bounding-box dialog was never run for it), the box
 *  is a point: all six values are the emitter's position, and the call still succeeds; a host that culls should then
 *  measure with Doruv_SetBBoxPeriod instead. */
DORUV_API int Doruv_GetBBoxMax(int emitter, DORUV_BOX* box);

DORUV_END_DECLARATIONS

#endif
