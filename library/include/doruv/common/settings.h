/* The version, the settings that hold for the whole process, and text conversion. */
#ifndef DORUV_COMMON_SETTINGS_H
#define DORUV_COMMON_SETTINGS_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

/** The 48 axis conventions. A name says where the x, y and z of the effect come from: with DORUV_AXIS_pZnXnY, its x is
 *  your z, its y your -x and its z your -y. */
enum {
    DORUV_AXIS_pXpYpZ = 0,
    DORUV_AXIS_pYpXpZ = 1,
    DORUV_AXIS_pZpXpY = 2,
    DORUV_AXIS_pXpZpY = 3,
    DORUV_AXIS_pYpZpX = 4,
    DORUV_AXIS_pZpYpX = 5,
    DORUV_AXIS_nXpYpZ = 6,
    DORUV_AXIS_pYnXpZ = 7,
    DORUV_AXIS_pZnXpY = 8,
    DORUV_AXIS_nXpZpY = 9,
    DORUV_AXIS_pYpZnX = 10,
    DORUV_AXIS_pZpYnX = 11,
    DORUV_AXIS_pXnYpZ = 12,
    DORUV_AXIS_nYpXpZ = 13,
    DORUV_AXIS_pZpXnY = 14,
    DORUV_AXIS_pXpZnY = 15,
    DORUV_AXIS_nYpZpX = 16,
    DORUV_AXIS_pZnYpX = 17,
    DORUV_AXIS_pXpYnZ = 18,
    DORUV_AXIS_pYpXnZ = 19,
    DORUV_AXIS_nZpXpY = 20,
    DORUV_AXIS_pXnZpY = 21,
    DORUV_AXIS_pYnZpX = 22,
    DORUV_AXIS_nZpYpX = 23,
    DORUV_AXIS_nXnYpZ = 24,
    DORUV_AXIS_nYnXpZ = 25,
    DORUV_AXIS_pZnXnY = 26,
    DORUV_AXIS_nXpZnY = 27,
    DORUV_AXIS_nYpZnX = 28,
    DORUV_AXIS_pZnYnX = 29,
    DORUV_AXIS_nXpYnZ = 30,
    DORUV_AXIS_pYnXnZ = 31,
    DORUV_AXIS_nZnXpY = 32,
    DORUV_AXIS_nXnZpY = 33,
    DORUV_AXIS_pYnZnX = 34,
    DORUV_AXIS_nZpYnX = 35,
    DORUV_AXIS_pXnYnZ = 36,
    DORUV_AXIS_nYpXnZ = 37,
    DORUV_AXIS_nZpXnY = 38,
    DORUV_AXIS_pXnZnY = 39,
    DORUV_AXIS_nYnZpX = 40,
    DORUV_AXIS_nZnYpX = 41,
    DORUV_AXIS_nXnYnZ = 42,
    DORUV_AXIS_nYnXnZ = 43,
    DORUV_AXIS_nZnXnY = 44,
    DORUV_AXIS_nXnZnY = 45,
    DORUV_AXIS_nYnZnX = 46,
    DORUV_AXIS_nZnYnX = 47
};

/* ---- Process-wide settings ----------------------------------------------------------------------------------------
 *
 * They outlast Doruv_DestroyAll. Choose them before the first emitter is loaded. */

/** @return the name and version of the library, valid for as long as the library is loaded. */
DORUV_API const char* Doruv_GetVersion(void);

/** Chooses the axes of all vectors that pass in and out, vertices included. At first they are DORUV_AXIS_pXpYpZ.
 *  @return DORUV_SUCCESS; DORUV_ERROR outside 0 to 47. */
DORUV_API int Doruv_SetAxis(int convention);

/** @return the axis convention. */
DORUV_API int Doruv_GetAxis(void);

/** Says whether you draw with a depth buffer, as is assumed at first. Without one, no depth state is asked for.
 *  @return `enable`. */
DORUV_API bool Doruv_EnableZBuffer(bool enable);

/** @return what Doruv_EnableZBuffer was last given. */
DORUV_API bool Doruv_IsZBufferEnabled(void);

/** Chooses the render-state changes that you are told of. A host that leaves kinds out draws by materials instead: see
 *  Doruv_GetMaterial.
 *  @param filter DORUV_RENDER_STATE_COUNT flags by kind, true for those that you want; NULL for all, as at first.
 *  @param skipRepeated true, as at first, to leave out a state that has its value already. */
DORUV_API void Doruv_SetRenderStateFilter(const bool* filter, bool skipRepeated);

/** Destroys every file, stream, emitter, physics object and atlas, without queueing atlas changes. All handles die.
 *  doruv3d starts afresh at once. With contexts that happens at the next call that opens a file by path or from memory,
 *  converts a text, sets or reads the axes, or creates, destroys, selects or asks for a context; until then all others
 *  fail. */
DORUV_API void Doruv_DestroyAll(void);

/* ---- Text conversion ----------------------------------------------------------------------------------------------
 *
 * A result is valid until the next conversion into the same encoding, or until its context goes. It is NULL for NULL,
 * for ill-formed UTF-8 and for a text that ends inside a sequence. A lone surrogate or a value above U+10FFFF becomes
 * U+FFFD, except that Doruv_UTF32to8 refuses both. */

DORUV_API const unsigned short* Doruv_UTF8to16(const char* text);
DORUV_API const unsigned int* Doruv_UTF8to32(const char* text);
DORUV_API const char* Doruv_UTF16to8(const unsigned short* text);
DORUV_API const unsigned int* Doruv_UTF16to32(const unsigned short* text);
DORUV_API const char* Doruv_UTF32to8(const unsigned int* text);
DORUV_API const unsigned short* Doruv_UTF32to16(const unsigned int* text);

DORUV_END_DECLARATIONS

#endif
