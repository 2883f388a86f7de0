/* The camera that you set with Doruv_SetCamera, and the views that the artist stored with a 3D emitter. */
#ifndef DORUV_COMMON_VIEWS_H
#define DORUV_COMMON_VIEWS_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

/** Camera modes. */
enum {
    DORUV_CAMERA_FREE = 0,        /**< Position and direction both count. */
    DORUV_CAMERA_PERSPECTIVE = 1, /**< It looks from the position at each emitter, and needs no direction. */
    DORUV_CAMERA_PARALLEL = 2     /**< Only the direction counts. */
};

/** At first it is parallel, at (0, 0, -1000), and looks along (0, 0, 1). */
typedef struct DORUV_CAMERA {
    int mode;
    DORUV_VECTOR3 position;
    DORUV_VECTOR3 direction;
} DORUV_CAMERA;

/** Row by row, for row vectors: the translation is in the last row. */
typedef struct DORUV_MATRIX {
    float m[4][4];
} DORUV_MATRIX;

typedef struct DORUV_VIEW {
    DORUV_VECTOR3 position;
    DORUV_VECTOR3 direction; /**< Not always of unit length. */
    DORUV_VECTOR3 up;
    float fieldOfView; /**< Vertical, in radians. */
    float aspectRatio;
    float nearPlane, farPlane;
    int viewportWidth, viewportHeight; /**< Pixels. */
} DORUV_VIEW;

/** The left-handed view matrix from which the editor showed the emitter, in the effect's own axes: the orbit that the
 *  artist stored with it, around the origin. This is the call for a 3D host that wants the artist's view, with a
 *  perspective whose vertical field of view is 0.4712389 radians (27 degrees), as the editor's.
 *  @param factor your viewport's height in pixels, divided by 403. The eye's distance grows with it, so that the effect
 *  covers as much of your height as of the editor's; 1 is the view for a viewport 403 pixels high.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle and for a 2D emitter. */
DORUV_API int Doruv_GetViewMatrixDefault(int emitter, DORUV_MATRIX* matrix, float factor);

/** The same view at factor 1, as a camera for Doruv_SetCamera.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle and for a 2D emitter. */
DORUV_API int Doruv_GetCameraDefault(int emitter, DORUV_CAMERA* camera);

/** The view through the camera item that the artist chose for the emitter, at the emitter's time.
 *  @return DORUV_SUCCESS; DORUV_UNKNOWN when none was chosen: then the emitter has only its stored orbit, and `view` is
 *  filled all the same with the view that Doruv_GetViewMatrixDefault gives for 1024 x 768 pixels (factor 768 / 403);
 *  DORUV_ERROR for a bad handle and for a 2D emitter. */
DORUV_API int Doruv_GetView(int emitter, DORUV_VIEW* view);

DORUV_END_DECLARATIONS

#endif
