/* Replacing the shape that particles are born from.
 *
 * Both functions take a single particle emitter or such a member of a group, and change its duplicates with it.
 * `shape` is DORUV_EMITTER_SHAPE, or the index of a particles type for the shape that its children are born from.
 * In doruv3d an emitter stays 2D or 3D as it was loaded, whatever shape it is given; with contexts it is 2D or 3D as
 * its shapes are now. */
#ifndef DORUV_COMMON_SHAPES_H
#define DORUV_COMMON_SHAPES_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

enum { DORUV_EMITTER_SHAPE = -1 };

/** Pixel formats. Each is its size in bytes. */
enum { DORUV_PIXELS_GREY = 1, DORUV_PIXELS_RGB = 3 };

/** Makes the shape a picture, from whose bright pixels particles are born.
 *  @param pixels `height` rows of `width` pixels without gaps; they are copied.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle, shape, size or format. */
DORUV_API int Doruv_ChangeImage(int emitter, int shape, int width, int height, const unsigned char* pixels, int format);

/** Makes the shape a model, from whose surface particles are born.
 *  @param triangles nine floats for each triangle, the x, y and z of its corners; they are copied.
 *  @return DORUV_SUCCESS; DORUV_ERROR, with the shape as it was, for a bad handle or shape, for a count below 1 and for
 *  a corner that is not finite. */
DORUV_API int Doruv_ChangeModel(int emitter, int shape, int count, const float* triangles);

DORUV_END_DECLARATIONS

#endif
