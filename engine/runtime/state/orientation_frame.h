#pragma once

#include "engine/base/math.h"

namespace Zuverida {

class CDoruvEmitter;

/// The plane that a particle's quad lies in. The first ten are the orientation modes that a particles type stores.
enum class QuadPlane {
    NormalX,
    NormalY,
    NormalZ,
    NormalAxis,  ///< the plane of `OrientationFrame::matrix`
    FacingView,
    AroundX,  ///< upright along an axis, and turned about it towards the eye
    AroundY,
    AroundZ,
    AroundAxis,
    AcrossMotion,
    Screen,         ///< 2D: y grows downwards
    MotionNormalX,  ///< stretched along the motion, in a plane with a fixed normal
    MotionNormalY,
    MotionNormalZ,
    MotionNormalAxis,
    MotionFacingEye,
    AlongMotion,
    FacingEye,
};

/// How the plane of a flat emitter is turned into a 3D scene.
enum class QuadRotation {
    None = -1,     ///< the emitter is not flat, or the scene not 3D
    Birth,         ///< by the emitter's orientation at the particle's birth
    Fixed,         ///< by that and by the type's fixed plane
    Viewer,        ///< by that and towards the viewer
    AcrossMotion,  ///< by that and across the particle's motion
};

/// How the particles of one type face the viewer at present.
struct OrientationFrame {
    QuadPlane plane = QuadPlane::Screen;
    QuadRotation rotation = QuadRotation::None;
    VECTOR3 normal;             ///< of a flat emitter's plane
    VECTOR3 spinAxis{0, 0, 1};  ///< the axis of `AroundAxis` and `MotionNormalAxis`
    VECTOR3 toViewer;           ///< unit length
    MATRIX4 matrix;             ///< rows: the plane's axes, then the emitter's position
    QUATERNION quaternion;      ///< the rotation of `matrix`

    /// The rotation of a flat emitter's plane, for what was born while the emitter had the orientation `birth`.
    QUATERNION GetPlaneRotation(const QUATERNION& birth) const
    {
        if (rotation == QuadRotation::Fixed)
            return QuaternionMultiply(quaternion, birth);
        if (rotation == QuadRotation::Viewer)
            return QuaternionMultiply(birth, quaternion);
        return HasRotation(birth) ? birth : QUATERNION{};
    }
};

/// Works out the frames of all types of one part from its orientation and its top emitter's view. It may draw random
/// numbers, so it must not run in the middle of a step.
void PrepareOrientationFrames(CDoruvEmitter& part);

}  // namespace Zuverida
