/* Getting an emitter's particles as triangles. The library draws nothing. For each emitter and frame:
 *
 *     void* frame = Doruv_PrepareRenderArrays(emitter, &rendering, 1, DORUV_ABGR, true);
 *     for (i = 0; i < rendering.arrays; ++i) {
 *         Doruv_GetRenderArrayData(frame, i, &info);
 *         Doruv_SetRenderArrayData(frame, i, MemoryFor(info.end * info.elementSize), 0, 0);
 *     }
 *     Doruv_FillRenderArrays(frame);
 *     while (Doruv_GetVertices(frame, &batch) == DORUV_SUCCESS) {
 *         while (Doruv_GetNextRenderState(frame, &state) == DORUV_SUCCESS)
 *             Apply(&state);
 *         DrawTriangles(batch.first, batch.count);
 *     }
 *
 * Do not update the emitter, or change the atlases, between the first call and the last. examples/gl_host.c does all
 * of this with OpenGL. */
#ifndef DORUV_COMMON_RENDERING_H
#define DORUV_COMMON_RENDERING_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

/* ---- Arrays ------------------------------------------------------------------------------------------------------ */

/** How a vertex colour is packed into 32 bits, from the highest byte to the lowest. On a little-endian machine
 *  DORUV_ABGR puts red, green, blue and alpha in memory in that order, which is what OpenGL and Vulkan read as four
 *  unsigned bytes (glColorPointer(4, GL_UNSIGNED_BYTE, ...)); DORUV_ARGB is Direct3D's order, and in OpenGL it swaps
 *  red and blue, so that fire turns blue. */
enum { DORUV_ARGB = 0, DORUV_ABGR = 1, DORUV_RGBA = 2, DORUV_BGRA = 3 };

/** What a vertex has after its position, which is two floats for a 2D emitter and three for a 3D one. Interleaved,
 *  the order is normal, tangent, binormal, colour, texture coordinates. */
enum {
    DORUV_VERTEX_COLOR = 1,
    DORUV_VERTEX_NORMAL = 2,
    DORUV_VERTEX_TANGENT = 4,  /**< And a binormal. */
    DORUV_VERTEX_PACKED_UV = 8 /**< `layoutCount` counts single floats, which go four to an array. */
};

/** The size of a frame. */
typedef struct DORUV_RENDERING {
    int particles;
    int arrays;      /**< The index array is the last. 0 when there is nothing to draw. */
    int layoutFlags; /**< DORUV_VERTEX_ flags. Like the next, it is written only when there is something to draw. */
    int layoutCount; /**< Pairs of texture coordinates in a vertex. */
    int vertices; /**< Each vertex array holds this many: four for each quad in each pass, and a model's own in each. */
    int indices;  /**< Six for each quad and three for each triangle of a model, in each pass: all batches together. */
    int renderStates;
} DORUV_RENDERING;

/** Kinds of array. */
enum {
    DORUV_ARRAY_INDEX = 0,
    DORUV_ARRAY_POSITION = 1,
    DORUV_ARRAY_COLOR = 2,
    DORUV_ARRAY_UV = 3,
    DORUV_ARRAY_NORMAL = 4,
    DORUV_ARRAY_TANGENT = 5,
    DORUV_ARRAY_BINORMAL = 6,
    DORUV_ARRAY_INTERLEAVED = 7
};

/** One array. It needs memory for `end` elements, of which `count` from `first` on are written. */
typedef struct DORUV_ARRAY_INFO {
    int kind;
    int index; /**< Among the arrays of its kind. */
    int end;
    int elementSize; /**< Bytes. */
    int first;
    int count;
} DORUV_ARRAY_INFO;

/** Gathers and sorts the emitter's visible particles.
 *  @param maxArrays when the vertex attributes need more arrays than this, they are interleaved in one; below 1 they
 *  always are, even a position alone.
 *  @param colorFormat DORUV_ARGB or one of its kin.
 *  @param indices32 false for 16-bit indices, which number up to 65,536 vertices: with more, prepare again with true.
 *  @return a render context; NULL for a bad handle or colour format. It is valid if there is something to draw, and
 *  until Doruv_GetVertices answers DORUV_ERROR or the emitter goes. One that is not valid fails as a bad handle. */
DORUV_API void* Doruv_PrepareRenderArrays(int emitter, DORUV_RENDERING* rendering, int maxArrays, int colorFormat,
                                          bool indices32);

/** Describes an array.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad render context or index. */
DORUV_API int Doruv_GetRenderArrayData(void* renderContext, int index, DORUV_ARRAY_INFO* info);

/** Puts element 0 of an array at `memory` + `offset` bytes, for this frame. The memory need not be aligned.
 *  @param stride bytes from one element to the next; 0 for the size of one. The index array takes no other.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad render context, index or stride. */
DORUV_API int Doruv_SetRenderArrayData(void* renderContext, int index, void* memory, int offset, int stride);

/** Writes the arrays that were given memory.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad render context, and for a frame of more than 65,536 vertices with
 *  16-bit indices, which is not written and has no batch. */
DORUV_API int Doruv_FillRenderArrays(void* renderContext);

/* ---- Batches and their render states ----------------------------------------------------------------------------- */

/** One draw call: a list of triangles. */
typedef struct DORUV_VERTICES {
    int first;    /**< Its first element in the index array. */
    int count;    /**< Indices. */
    int material; /**< For Doruv_GetMaterial; with contexts, -1 unless Doruv_SetRenderStateFilter left kinds out. */
} DORUV_VERTICES;

/** Kinds of render state, and what their value is. Those from TEXTURE to ALPHA_ARGUMENT2 belong to a texture stage.
 *
 *  The first batch of each frame brings a value of every kind that the filter lets through, for stage 0 (depth only
 *  while Doruv_EnableZBuffer is on), so a frame may start from any state; later batches bring what changes. Stage n
 *  reads the n-th pair of texture coordinates, and a stage beyond the pairs of the vertex reads (0, 0). A stage whose
 *  TEXTURE is -1 reads opaque white. Stage 0 starts on, as MODULATE of DIFFUSE and TEXTURE; TEXTURE_COUNT n switches
 *  stage n and those after it off, and a COLOR_OPERATION switches its stage on. */
enum {
    DORUV_RENDER_STATE_BLENDING = 0,        /**< DORUV_BLENDING_ */
    DORUV_RENDER_STATE_TEXTURE_COUNT = 1,   /**< The number of texture stages in use. */
    DORUV_RENDER_STATE_TEXTURE = 2,         /**< An atlas page; -1 for none. */
    DORUV_RENDER_STATE_ADDRESS_U = 3,       /**< DORUV_ADDRESS_ */
    DORUV_RENDER_STATE_ADDRESS_V = 4,       /**< DORUV_ADDRESS_ */
    DORUV_RENDER_STATE_COLOR_OPERATION = 5, /**< DORUV_OPERATION_ */
    DORUV_RENDER_STATE_COLOR_ARGUMENT1 = 6, /**< DORUV_ARGUMENT_ */
    DORUV_RENDER_STATE_COLOR_ARGUMENT2 = 7,
    DORUV_RENDER_STATE_ALPHA_OPERATION = 8,
    DORUV_RENDER_STATE_ALPHA_ARGUMENT1 = 9,
    DORUV_RENDER_STATE_ALPHA_ARGUMENT2 = 10,
    DORUV_RENDER_STATE_DEPTH_TEST = 11,       /**< 0 or 1; nearer or equal passes. */
    DORUV_RENDER_STATE_DEPTH_WRITE = 12,      /**< 0 or 1 */
    DORUV_RENDER_STATE_ALPHA_TEST_SETUP = 13, /**< No value: set your reference and comparison, which drop alpha 0. */
    DORUV_RENDER_STATE_ALPHA_TEST = 14,       /**< 0 or 1 */
    DORUV_RENDER_STATE_SHADERS_ON = 15,       /**< Never sent; it and the next have places in the filter only. */
    DORUV_RENDER_STATE_SHADERS_OFF = 16,
    DORUV_RENDER_STATE_COUNT = 17
};

enum {
    DORUV_BLENDING_NORMAL = 0, /**< source * alpha + destination * (1 - alpha) */
    DORUV_BLENDING_ADD = 1,    /**< source * alpha + destination */
    DORUV_BLENDING_OPACITY = 2 /**< source */
};

enum { DORUV_ADDRESS_WRAP = 0, DORUV_ADDRESS_MIRROR = 1, DORUV_ADDRESS_CLAMP = 2, DORUV_ADDRESS_BORDER = 3 };

/** What a texture stage makes of its two arguments. */
enum {
    DORUV_OPERATION_ARGUMENT1 = 0,
    DORUV_OPERATION_ADD = 1,
    DORUV_OPERATION_SUBTRACT = 2,
    DORUV_OPERATION_MODULATE = 3,
    DORUV_OPERATION_MODULATE2X = 4, /**< The product twice over, as GL_RGB_SCALE 2 does; each stage clamps to 0..1. */
    DORUV_OPERATION_MODULATE4X = 5
};

enum {
    DORUV_ARGUMENT_CURRENT = 0, /**< The result of the stage before. */
    DORUV_ARGUMENT_DIFFUSE = 1, /**< The vertex colour. */
    DORUV_ARGUMENT_TEXTURE = 2
};

typedef struct DORUV_RENDER_STATE {
    int kind;
    int value;
    int stage;
} DORUV_RENDER_STATE;

/** Moves on to the next batch.
 *  @return DORUV_SUCCESS; DORUV_ERROR after the last, which ends the render context, and for a bad one. */
DORUV_API int Doruv_GetVertices(void* renderContext, DORUV_VERTICES* batch);

/** Takes the next state that must change before the current batch is drawn.
 *  @return DORUV_SUCCESS; DORUV_ERROR when none is left, and for a bad render context. */
DORUV_API int Doruv_GetNextRenderState(void* renderContext, DORUV_RENDER_STATE* state);

/* ---- Materials ----------------------------------------------------------------------------------------------------
 *
 * For a host that would rather make a material of its own for each kind of batch than follow single states. The list
 * grows as emitters are first prepared, and a material keeps its number. Each pass has one, with
 * DORUV_MATERIAL_DEPTH_TEST where the emitter's opaque particles are left to the depth buffer; a frame in which none of
 * them is drawn keeps it, while its depth render states switch the depth test off. */

/** One texture stage, in the values of the render states of the same names. */
typedef struct DORUV_TEXTURE_STATES {
    int addressU, addressV;
    int colorOperation, colorArgument1, colorArgument2;
    int alphaOperation, alphaArgument1, alphaArgument2;
} DORUV_TEXTURE_STATES;

enum { DORUV_MATERIAL_ALPHA_TEST = 1, DORUV_MATERIAL_DEPTH_TEST = 2, DORUV_MATERIAL_DEPTH_WRITE = 4 };

typedef struct DORUV_MATERIAL {
    int blending;
    int textureCount;
    const DORUV_TEXTURE_STATES* textures; /**< Valid for as long as the material's context lives. */
    int flags;                            /**< DORUV_MATERIAL_ flags. */
    int vertexFlags;                      /**< DORUV_VERTEX_COLOR or 0. */
    int uvCount;                          /**< The texture coordinates that it reads. */
    int reserved;                         /**< 0; doruv3d leaves it as it is. */
} DORUV_MATERIAL;

/** @return the number of materials in the current context; 0 without one. */
DORUV_API int Doruv_GetMaterialCount(void);

/** Describes a material of the current context.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad index. */
DORUV_API int Doruv_GetMaterial(int index, DORUV_MATERIAL* material);

DORUV_END_DECLARATIONS

#endif
