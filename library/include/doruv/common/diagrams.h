/* Bending the artist's curves while an emitter runs. Particles that are born from now on take a curve's value times a
 * factor, which is 1 at first, plus an addition, which is 0. Duplicates start with both, and then go their own way.
 *
 * `type` is the index of a particles type, or DORUV_WHOLE_EMITTER. A getter answers 1 or 0 when the handle is bad or
 * the diagram is not there. A setter answers DORUV_SUCCESS; DORUV_ERROR for a bad handle and a value that is not
 * finite; DORUV_UNKNOWN at the first member that lacks the diagram, with those before it changed. */
#ifndef DORUV_COMMON_DIAGRAMS_H
#define DORUV_COMMON_DIAGRAMS_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

enum { DORUV_WHOLE_EMITTER = -1 };

/** The diagrams from WEIGHT to VISIBILITY are there only when the artist has switched them on. */
enum {
    DORUV_DIAGRAM_LIFE = 0,
    DORUV_DIAGRAM_NUMBER = 1,
    DORUV_DIAGRAM_SIZE = 2,
    DORUV_DIAGRAM_VELOCITY = 3,
    DORUV_DIAGRAM_WEIGHT = 4,
    DORUV_DIAGRAM_SPIN = 5,
    DORUV_DIAGRAM_ANGULAR_VELOCITY = 6,
    DORUV_DIAGRAM_MOTION_RAND = 7,
    DORUV_DIAGRAM_VISIBILITY = 8,
    /** The directions, in degrees, in which the emitter sends its particles or a type its children. It is the only
     *  diagram of DORUV_WHOLE_EMITTER. */
    DORUV_DIAGRAM_DIRECTION = 9
};

/** @return whether the diagram is there; false for a bad handle. */
DORUV_API bool Doruv_IsDiagramEnabled(int emitter, int type, int diagram);

DORUV_API float Doruv_GetDiagramFactor(int emitter, int type, int diagram);
DORUV_API int Doruv_SetDiagramFactor(int emitter, int type, int diagram, float factor);
DORUV_API float Doruv_GetDiagramAddition(int emitter, int type, int diagram);
DORUV_API int Doruv_SetDiagramAddition(int emitter, int type, int diagram, float addition);

/* The same for the first or the second size of the shape that the emitter's particles, or a type's children, are born
 * from. */

DORUV_API float Doruv_GetDiagramEmitterFactor(int emitter, int type, bool second);
DORUV_API int Doruv_SetDiagramEmitterFactor(int emitter, int type, bool second, float factor);
DORUV_API float Doruv_GetDiagramEmitterAddition(int emitter, int type, bool second);
DORUV_API int Doruv_SetDiagramEmitterAddition(int emitter, int type, bool second, float addition);

DORUV_END_DECLARATIONS

#endif
