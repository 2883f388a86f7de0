#pragma once

namespace Zuverida {

class CElementCheckBox;
class CElementList;
class CTrackWnd;

/// The identifiers of the controls below.
enum ObjectElementId {
    kObstacleShapeList = 401,
    kPhysics3dCheck,
    kCameraList,
    kCustomCameraCheck,
    kEmittersForCameraList,
    kViewportBackgroundCheck,
};

/// The controls of the band above the rows that edit the selected item itself: an obstacle's shape and its 3D side,
/// a wind's 3D side, the camera through which an item is seen and whether it is, the emitter that a camera is meant
/// for and its viewport taken from the background. Each change is one undo step.
struct ObjectElements {
    CElementList* shapeList = nullptr;
    CElementCheckBox* physics3d = nullptr;
    CElementList* cameraList = nullptr;
    CElementCheckBox* customCamera = nullptr;
    CElementList* emittersForCamera = nullptr;
    CElementCheckBox* viewportBackground = nullptr;

    /// Fills the lists and reads the checks from the document's selection, and shows those that fit it.
    void Refresh(CTrackWnd& window) const;
};

ObjectElements AddObjectElements(CTrackWnd& window);

}  // namespace Zuverida
