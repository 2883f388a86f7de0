/* Running an emitter, and saving where it has got to.
 *
 * Here and in the other families, a function that reads a setting of a group reads that of its first member, and one
 * that changes a setting changes it in every member, unless it says otherwise. */
#ifndef DORUV_COMMON_PLAYBACK_H
#define DORUV_COMMON_PLAYBACK_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

/* ---- Playing ----------------------------------------------------------------------------------------------------- */

/** Advances the emitter by `milliseconds`. The first update of a run starts it, at time 0. A time that is negative or
 *  not finite simulates nothing. The editor's preview starts each run with an update of 0 ms: make one too, and a run
 *  played from its start shows the frames of the preview.
 *  @return false once an emitter that does not loop has finished, and for a bad handle. A further update starts it
 *  again. */
DORUV_API bool Doruv_Update(int emitter, double milliseconds);

/** Removes all particles and ends an interruption. The next update starts a new run.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle. */
DORUV_API int Doruv_Restart(int emitter);

/** As Doruv_Restart, and gives back the memory of the particles. */
DORUV_API int Doruv_Stop(int emitter);

/** An interrupted emitter gives birth to no more particles, and finishes when its last has died.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle. */
DORUV_API int Doruv_SetInterrupt(int emitter, bool interrupt);

/** @return whether the emitter is interrupted; false for a bad handle. */
DORUV_API bool Doruv_IsInterrupt(int emitter);

/* ---- Time --------------------------------------------------------------------------------------------------------
 *
 * These are milliseconds of the emitter's own life, which passes Doruv_GetUpdateSpeed times as fast as yours. Those
 * that answer a time answer 0 for a bad handle. */

/** @return the length of the emitter's own simulation step. */
DORUV_API double Doruv_GetUpdateTime(int emitter);

/** @return the length of the emitter's life. */
DORUV_API double Doruv_GetDuration(int emitter);

/** @return how far the emitter has come in its life. */
DORUV_API double Doruv_GetPosition(int emitter);

/** Jumps to a time without simulating the way there; living particles stay as they are. The next update goes on from
 *  that time, as far as it is asked.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle and for a time that is not finite. */
DORUV_API int Doruv_SetPosition(int emitter, double milliseconds);

/* ---- The visibility interval ---------------------------------------------------------------------------------------
 *
 * The part of its life in which an emitter is meant to be seen runs from interval 1 to interval 2. A fire that is to
 * burn fully from the first frame has its interval 1 some seconds in. Duplicates share both. */

DORUV_API double Doruv_GetInterval1(int emitter);
DORUV_API double Doruv_GetInterval2(int emitter);

/** @return DORUV_SUCCESS; DORUV_ERROR, and no change, for a bad handle and unless the time lies between 0 and the
 *  interval 2 of every member. */
DORUV_API int Doruv_SetInterval1(int emitter, double milliseconds);

/** @return DORUV_SUCCESS; DORUV_ERROR, and no change, for a bad handle and unless the time lies between the interval 1
 *  and the duration of every member. */
DORUV_API int Doruv_SetInterval2(int emitter, double milliseconds);

/** @return whether the emitter, or any member, is inside its interval; false for a bad handle. An interval that ends
 *  with the emitter's life lasts until the last particle has died. */
DORUV_API bool Doruv_InInterval(int emitter);

/** @return whether interval 1 lies after the start, so that Doruv_EmitterToInterval1 has something to simulate; false
 *  for a bad handle. */
DORUV_API bool Doruv_IsInterval1(int emitter);

/** Restarts the emitter and simulates it up to interval 1. A group stops when its first member gets there, or, if its
 *  folder starts all members together, when all have. Members that the level of detail hides run too. The events of
 *  the way are queued for Doruv_GetNextEvent until the next update, as those of an update are.
 *  @param speedFactor above 1, takes steps that are that much longer: faster and coarser. It has no upper limit.
 *  @param cachePath NULL, or a file. If it exists, the state is loaded from it in place of the simulation, as
 *  Doruv_LoadArrayFromFile does, and that is the answer: a file that holds no state of this emitter (another's, or a
 *  damaged one) is left as it is and answers DORUV_ERROR. If it does not exist, the way is simulated and the file
 *  written.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle, a group without members, a cache that does not load, and when
 *  saving fails. */
DORUV_API int Doruv_EmitterToInterval1(int emitter, float speedFactor, const char* cachePath);

/** The same with the cache in a stream of any context. A stream that holds bytes is read from its position, in read
 *  mode, as Doruv_LoadArrayFromStream does: one that has been read through answers DORUV_ERROR until you rewind it
 *  with Doruv_StreamSetPosition. An empty one is written.
 *  @return the same; DORUV_ERROR also for a bad stream handle. */
DORUV_API int Doruv_EmitterToInterval1_Stream(int emitter, float speedFactor, int stream);

/* ---- Saved states --------------------------------------------------------------------------------------------------
 *
 * A state holds an emitter's time and particles. It fits every emitter with the same Doruv_GetEmitterID, such as a
 * duplicate or the same one in a later run of your program. Streams may be of any context. After loading, the
 * emitter's position is the state's: with contexts the one that Doruv_GetPosition gave when it was saved; in doruv3d
 * that of its particles, which in interpolation mode may be a step later. Updates go on from there. */

/** Replaces the file. After a failure it is as it was.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle, an emitter without particles types (a group always has a
 *  state), and when the file cannot be written. */
DORUV_API int Doruv_SaveArrayToFile(int emitter, const char* path);

/** Writes at the end of the stream, which leaves read mode for that.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle, an emitter without particles types, and when the stream cannot
 *  be written. */
DORUV_API int Doruv_SaveArrayToStream(int emitter, int stream);

/** Loads a state, and attaches the obstacles and winds that the effect names again.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle, an emitter without particles types, a missing file and the
 *  state of another emitter, which change nothing, and for a damaged state, which leaves the emitter stopped. */
DORUV_API int Doruv_LoadArrayFromFile(int emitter, const char* path);

/** The same from the position of a stream in read mode. Any other stream is put into that mode, and so rewound. */
DORUV_API int Doruv_LoadArrayFromStream(int emitter, int stream);

DORUV_END_DECLARATIONS

#endif
