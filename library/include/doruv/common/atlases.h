/* Texture atlases. The library decides where each picture lies; you keep the textures, as a list of pages.
 *
 * Lay out after loading emitters and while their file is open. Then, and after unloading an emitter or closing a file,
 * apply every change from Doruv_GetNextAtlasChange before you draw. */
#ifndef DORUV_COMMON_ATLASES_H
#define DORUV_COMMON_ATLASES_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

/** Kinds of change. */
enum {
    DORUV_ATLAS_CREATE = 0, /**< Append a transparent page; or, when `file` is not NULL, that static atlas. */
    DORUV_ATLAS_DELETE = 1, /**< Delete the page; the later ones move down by one. */
    DORUV_ATLAS_LOAD = 2,   /**< Draw a picture into the rectangle, scaled to fit it. */
    DORUV_ATLAS_CLEAN = 3,  /**< Make the rectangle transparent. */
    DORUV_ATLAS_PROGRAM = 4 /**< Only in doruv3d: `page` is the number of a new shader program, and all else is 0. */
};

/** Its pointers are valid until Doruv_GetNextAtlasChange answers DORUV_ERROR. The two texts come from the effect file,
 *  so check them before you use them as a path. */
typedef struct DORUV_ATLAS_CHANGE {
    int kind;
    int page;
    int emitter; /**< The slot (a handle's low 24 bits) of the emitter that caused it, or 0. */
    int x, y;    /**< Pixels from the top left of the page. */
    int width, height;
    const char* file; /**< The name of the picture or of the static atlas; NULL in the other changes. */
    const char* path; /**< Only in a load: the picture's folder. NULL in the other changes; for a static atlas,
                       *   Doruv_GetStaticAtlas gives the folder as `text`. */
    int size;         /**< Of `data`, in bytes. */
    const char* data; /**< A picture file, such as a PNG; NULL when you are to load `file` yourself. */
    int atlas;        /**< When deleting a static atlas: its index for Doruv_GetStaticAtlas; -1 for any other page. */
} DORUV_ATLAS_CHANGE;

/** Takes the next change of the current context's pages.
 *  @return DORUV_SUCCESS; DORUV_ERROR when none is left. */
DORUV_API int Doruv_GetNextAtlasChange(DORUV_ATLAS_CHANGE* change);

/** Discards the pages of the current context, but for static atlases, and lays out all its emitters anew. Each side of
 *  a page it makes is a power of two, no larger than asked, and the two need not be equal; a static atlas has the size
 *  of its file. The pictures have no mipmaps: at `spacing` 1 linear filtering stays inside each picture, while mipmap
 *  level k blends squares of 2^k pixels, so that it needs a spacing of 2^k to keep neighbours apart.
 *  @param width, height the largest size of a page in pixels; 0 only releases the pages.
 *  @param spacing free pixels between pictures.
 *  @param scaleStep by how much the scale of an emitter's pictures is lowered each time they fit no page, such as 0.1.
 *  @return the share of the pages that pictures cover, 0 to 1; 0 when there was nothing to lay out. */
DORUV_API float Doruv_CreateAtlases(int width, int height, int spacing, float scaleStep);

/** Adds the pictures of some emitters to the pages of their contexts, and moves no others. Bad handles are passed over.
 *  @return as Doruv_CreateAtlases, for the context that comes last. */
DORUV_API float Doruv_CreateAtlasesForEmitters(int width, int height, int count, const int* emitters, int spacing,
                                               float scaleStep);

/** Sets the scale at which the current context first tries its pictures: 1 at first, less to save texture memory. A
 *  scale that is not above 0, or not finite, is ignored. */
DORUV_API void Doruv_SetStartingScaleForAtlas(float scale);

/** @return that scale; 0 without a current context. */
DORUV_API float Doruv_GetStartingScaleForAtlas(void);

DORUV_END_DECLARATIONS

#endif
