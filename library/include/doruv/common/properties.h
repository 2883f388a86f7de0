/* What an emitter is, and the modes in which it plays.
 *
 * Unless they say otherwise, setters answer DORUV_SUCCESS, and all functions that answer an int answer DORUV_ERROR for
 * a bad handle. */
#ifndef DORUV_COMMON_PROPERTIES_H
#define DORUV_COMMON_PROPERTIES_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

/* ---- Description ------------------------------------------------------------------------------------------------- */

/** @return the name of the emitter or the group, valid while it is loaded; NULL for a bad handle. */
DORUV_API const char* Doruv_GetEmitterName(int emitter);

/** @return a number that is the same whenever this entry of this file is loaded; 0 for a bad handle. */
DORUV_API unsigned int Doruv_GetEmitterID(int emitter);

/** What an emitter plays. */
enum {
    DORUV_MODE_GROUP = 0,
    DORUV_MODE_PARTICLES = 1,
    DORUV_MODE_PICTURE = 2,
    DORUV_MODE_TEXT = 3,
    DORUV_MODE_MODEL = 4
};

/** @return one of those; for a group, that of its first member, so that DORUV_MODE_GROUP comes from no emitter.
 *  Doruv_IsFolder tells a group. */
DORUV_API int Doruv_GetEmitterMode(int emitter);

/** The shapes that particles are born from. */
enum {
    DORUV_SHAPE_POINT = 0,
    DORUV_SHAPE_LINE = 1,
    DORUV_SHAPE_CIRCLE = 2,
    DORUV_SHAPE_ELLIPSE = 3,
    DORUV_SHAPE_SQUARE = 4,
    DORUV_SHAPE_RECTANGLE = 5,
    DORUV_SHAPE_PICTURE = 6,
    DORUV_SHAPE_TEXT = 7,
    DORUV_SHAPE_MODEL = 8
};

/** @param shape DORUV_EMITTER_SHAPE, or the index of a particles type for the shape that its children are born from.
 *  @return one of those; DORUV_ERROR also for a bad index. */
DORUV_API int Doruv_GetEmitterType(int emitter, int shape);

/** @return whether the emitter, or every member, is 3D; true for a bad handle. */
DORUV_API bool Doruv_Is3d(int emitter);

/** @return the speed at which the artist has it play; 0 for a bad handle. */
DORUV_API float Doruv_GetUpdateSpeed(int emitter);

typedef struct DORUV_RECT {
    int left, top, right, bottom;
} DORUV_RECT;

/** Where the artist's background picture lay, in pixels; for a group, that of its first member.
 *  @return its scale; 0 for a bad handle. */
DORUV_API float Doruv_GetBackgroundRect(int emitter, DORUV_RECT* rect);

/** Keeps a value of yours with the emitter. Duplicates start with it. */
DORUV_API int Doruv_SetData(int emitter, int value);

/** @return that value, 0 at first; 0 for a bad handle. */
DORUV_API int Doruv_GetData(int emitter);

/* ---- Groups ------------------------------------------------------------------------------------------------------ */

/** @return whether it is a group; false for a bad handle. */
DORUV_API bool Doruv_IsFolder(int emitter);

/** @return the number of members. A single emitter counts as its own only member. 0 for a bad handle. */
DORUV_API int Doruv_GetEmitterCount(int emitter);

/** @return the handle of a member; 0 for a bad handle or index. */
DORUV_API int Doruv_GetEmitter(int emitter, int index);

/* ---- Modes ------------------------------------------------------------------------------------------------------- */

/** On, the emitter simulates steps of its own length and draws particles between two of them, so that the effect does
 *  not depend on your frame rate. Off, each update is one step of the time that you pass. Duplicates share the mode. */
DORUV_API int Doruv_SetInterpolationMode(int emitter, bool on);

/** @return that mode; false for a bad handle. */
DORUV_API bool Doruv_IsInterpolationMode(int emitter);

/** On, every run differs: each takes its seed from the C run-time's rand. Off, every run replays the one that the
 * artist saw. */
DORUV_API int Doruv_SetRandomMode(int emitter, bool on);

/** @return that mode; false for a bad handle. */
DORUV_API bool Doruv_IsRandomMode(int emitter);

/** What an emitter does at interval 2. */
enum {
    DORUV_LOOP_NONE = 0,   /**< It goes on to its end. */
    DORUV_LOOP_REPEAT = 1, /**< It goes back to interval 1. */
    DORUV_LOOP_HOLD = 2    /**< It keeps giving birth as it does there. */
};

/** Stores any number, which Doruv_GetLoopMode gives back; one that is not a DORUV_LOOP_ plays as DORUV_LOOP_NONE. */
DORUV_API int Doruv_SetLoopMode(int emitter, int mode);
DORUV_API int Doruv_GetLoopMode(int emitter);

/** The order in which particles are drawn. */
enum {
    DORUV_SORT_NONE = 0,          /**< Type by type. */
    DORUV_SORT_MIXED = 1,         /**< 2D: the types take turns, in the order of birth. */
    DORUV_SORT_MIXED_INVERSE = 2, /**< 2D: the same, backwards. */
    DORUV_SORT_CAMERA_NEAR = 3,   /**< 3D: by the distance from the camera. */
    DORUV_SORT_CAMERA_FAR = 4     /**< 3D: the same, backwards. */
};

/** Fails also for a mode that does not suit the emitter. */
DORUV_API int Doruv_SetSortingMode(int emitter, int mode);

/** @return that mode; 0 for a bad handle. */
DORUV_API int Doruv_GetSortingMode(int emitter);

/* ---- Tint -------------------------------------------------------------------------------------------------------- */

enum {
    DORUV_COLOR_STANDARD = 0,
    DORUV_COLOR_TINT = 1, /**< The tint is mixed into every particle. */
    DORUV_COLOR_WHITE = 2 /**< Particles keep only their opacity. */
};

/** Stores any number, which Doruv_GetColorMode gives back; one that is not a DORUV_COLOR_ plays as
 *  DORUV_COLOR_STANDARD. */
DORUV_API int Doruv_SetColorMode(int emitter, int mode);
DORUV_API int Doruv_GetColorMode(int emitter);

/** A tint is 0xBBGGRR. */
DORUV_API int Doruv_SetTint(int emitter, int tint);
DORUV_API int Doruv_GetTint(int emitter);

/** Says how much of the tint is mixed in, in percent: 0 none, 100 (as at first) the tint's colour. Any finite value
 *  is stored: above 100 the colour goes past the tint, below 0 away from it, each channel held within 0 to 255.
 *  Fails for a value that is not finite. */
DORUV_API int Doruv_SetTintStrength(int emitter, float percent);

/** @return that strength; 0 for a bad handle. */
DORUV_API float Doruv_GetTintStrength(int emitter);

/* ---- The limiter ------------------------------------------------------------------------------------------------- */

enum {
    DORUV_LIMITER_NONE = 0,
    DORUV_LIMITER_RECTANGLE = 1, /**< It and the circle lie in the effect's x and y. */
    DORUV_LIMITER_CIRCLE = 2,
    DORUV_LIMITER_BOX = 3, /**< It and the sphere are for 3D emitters only. */
    DORUV_LIMITER_SPHERE = 4
};

/** The region outside which no particle is born. Fields that the mode has no use for read back as 0. */
typedef struct DORUV_LIMITER {
    int mode;
    DORUV_VECTOR3 a; /**< From the emitter to a corner of a rectangle or box, or to the centre of a circle or sphere. */
    DORUV_VECTOR3 b; /**< From that corner to the opposite one. */
    float value;     /**< The radius. */
} DORUV_LIMITER;

/** Fails also for a member of a group, a mode that does not suit the emitter and a value that is not finite. */
DORUV_API int Doruv_SetLimiter(int emitter, const DORUV_LIMITER* limiter);

/** Fails also for a member of a group. */
DORUV_API int Doruv_GetLimiter(int emitter, DORUV_LIMITER* limiter);

/* ---- Variables --------------------------------------------------------------------------------------------------- */

enum {
    DORUV_VARIABLE_BOOL = 0,
    DORUV_VARIABLE_INT = 1,
    DORUV_VARIABLE_FLOAT = 2,
    DORUV_VARIABLE_TEXT = 3,
    DORUV_VARIABLE_CURVE = 4
};

/** A named value that the artist has left for you. Its texts are valid while the emitter is loaded. */
typedef struct DORUV_VARIABLE {
    const char* name;
    int type;
    union {
        bool flag;
        int integer;
        float real; /**< Also of a curve. Where that is a range, each call draws a value from it. */
        const char* text;
    } value;
} DORUV_VARIABLE;

/** A group has the variables of its first member, and one without members those of its folder. */
DORUV_API int Doruv_GetEmitterVariableCount(int emitter);

/** A curve is read at the emitter's time.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle or index. */
DORUV_API int Doruv_GetEmitterVariable(int emitter, int index, DORUV_VARIABLE* variable);

DORUV_END_DECLARATIONS

#endif
