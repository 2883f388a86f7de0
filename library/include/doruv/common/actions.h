/* What the particles of the locked type do when something happens to them. See Doruv_LockParticlesType. */
#ifndef DORUV_COMMON_ACTIONS_H
#define DORUV_COMMON_ACTIONS_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

/** What happens to a particle, and the actions that can go with it. */
enum {
    DORUV_EVENT_CREATION = 0,    /**< EVENT */
    DORUV_EVENT_DESTRUCTION = 1, /**< EVENT, PARTICLE */
    DORUV_EVENT_EXISTENCE = 2,   /**< In every step of its life: EVENT */
    DORUV_EVENT_COLLISION = 3,   /**< All but MAGNET_PARTICLE */
    DORUV_EVENT_MAGNET = 4,      /**< All */
    DORUV_EVENT_WIND = 5         /**< FACTOR */
};

enum {
    DORUV_ACTION_EVENT = 0, /**< You are told, by Doruv_GetNextEvent. */
    DORUV_ACTION_DESTRUCTION = 1,
    DORUV_ACTION_DETACHING = 2,      /**< The particle sticks to what it met. */
    DORUV_ACTION_FACTOR = 3,         /**< It bounces, is blown, or is pulled by the magnet. */
    DORUV_ACTION_PARTICLE = 4,       /**< A particle of another type is created. */
    DORUV_ACTION_MAGNET_PARTICLE = 5 /**< It becomes a particle of the magnet's type. */
};

/** Which point of a magnet's shape attracts a particle. */
enum { DORUV_MAGNET_ANY = 0, DORUV_MAGNET_BY_DIRECTION = 1, DORUV_MAGNET_BY_OPPOSITE_DIRECTION = 2 };

/** The direction in which a created particle leaves. */
enum { DORUV_CREATED_AS_EMITTED = 0, DORUV_CREATED_ALONG_MOTION = 1, DORUV_CREATED_ALONG_REFLECTION = 2 };

/** The properties of a particle. Angles are degrees, rates are per second, and visibility is percent. */
enum {
    DORUV_PROPERTY_ANGLE = 0,
    DORUV_PROPERTY_SIZE = 1,
    DORUV_PROPERTY_VELOCITY = 2,
    DORUV_PROPERTY_WEIGHT = 3,
    DORUV_PROPERTY_SPIN = 4,
    DORUV_PROPERTY_ANGULAR_VELOCITY = 5,
    DORUV_PROPERTY_MOTION_RAND = 6,
    DORUV_PROPERTY_VISIBILITY = 7,
    DORUV_PROPERTY_COUNT = 8
};

/** Start from DORUV_ACTION_Identity, and set only the fields that the action uses. Objects and emitters are given by
 *  handles of the locked emitter's context, and read back as slots: a handle's low 24 bits, which serve as well. */
typedef struct DORUV_ACTION {
    int type;     /**< DORUV_EVENT_ */
    int object;   /**< The obstacle, the wind, or the magnet's emitter. */
    int kind;     /**< DORUV_ACTION_ */
    float factor; /**< For FACTOR: the share of the wind that acts, or of its speed that a bounce leaves; at 0 the
                   *   particle passes through. */

    /* A magnet draws particles to where those of a type would be born. */
    int magnetType;
    int magnetPoint;         /**< For FACTOR, like the next two: DORUV_MAGNET_ */
    int magnetDistance;      /**< Its reach. */
    float magnetStrength[2]; /**< Percent, at the magnet and at the end of its reach. */

    /* For PARTICLE; the last two also for MAGNET_PARTICLE. */
    int createdEmitter; /**< 0 for the particle's own. */
    int createdType;    /**< Not a child type, nor one of another emitter whose interval 1 is above 0. */
    int createdDirection;
    /** By property: the factor with which the new particle takes over that of the old; below 0 for none. For the angle
     *  it is an addition. */
    float inherited[DORUV_PROPERTY_COUNT];
} DORUV_ACTION;

/** Blanks the record: the two type indices and `inherited` become -1, and all else 0. */
DORUV_API void DORUV_ACTION_Identity(DORUV_ACTION* action);

/** @return the number of actions, which are numbered anew at each change: first the type's own, then those of its
 *  obstacles, its winds and its magnets. DORUV_ERROR without a lock. */
DORUV_API int Doruv_GetActionCount(void);

/** @return DORUV_SUCCESS; DORUV_ERROR without a lock and for a bad index. */
DORUV_API int Doruv_GetAction(int index, DORUV_ACTION* action);

/** Adds an action, or replaces that of the same type, object and kind. The object is attached by its first.
 *  @return DORUV_SUCCESS. DORUV_ERROR without a lock, for a 2D emitter that was placed in a 3D scene, for a record that
 *  names what is not there or sets a field that it does not use, and for a 2D object with a 3D emitter or the reverse.
 *  0, and nothing is added, for magnet fields in the FACTOR action of an obstacle or a wind. */
DORUV_API int Doruv_CreateAction(const DORUV_ACTION* action);

/** Removes an action. An object is detached with its last.
 *  @return DORUV_SUCCESS; DORUV_ERROR without a lock and for a bad index. */
DORUV_API int Doruv_DestroyAction(int index);

DORUV_END_DECLARATIONS

#endif
