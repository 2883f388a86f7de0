#pragma once

#include "engine/base/math.h"

#include <QPointF>
#include <QRect>

#include <optional>

namespace Zuverida {

class CItem2;
class ShownScene;

namespace Gpu {
struct RenderState;
}

/// How a scene lies in a window at one moment: a cheap value, worked out from the view that its owner stores.
/// Its matrices take the engine's coordinates in 2D (y down) as well as in 3D.
struct SceneView {
    static constexpr float kMinZoom = 0.015f, kMaxZoom = 64;

    SceneView(const ShownScene& scene, QSize size);

    /// Where a point of the scene is drawn; nothing when it lies behind the eye.
    std::optional<QPointF> ProjectPoint(const VECTOR3& point) const;
    /// The move, parallel to the screen, that shifts the picture of `point` by so many pixels.
    VECTOR3 UnprojectOffset(const VECTOR3& point, QPointF pixels) const;
    /// Resets the state and gives it the matrices and the viewport.
    void Apply(Gpu::RenderState& state) const;

    QSize size;
    /// All of the window, or as much of it as has the shape of the camera's frame.
    QRect viewport;
    bool is3d = false;
    /// A camera item gives the view, which then can be neither zoomed, panned nor turned.
    bool throughCamera = false;
    /// Through a camera, the viewport's size over that of the camera's frame.
    float zoom = 1;
    /// Where the origin of a 2D scene, or the point that a 3D view looks at, is drawn.
    QPointF centre;
    VECTOR3 eye{0, 0, -1000};
    VECTOR3 direction{0, 0, 1};
    MATRIX4 view;
    /// With the pan.
    MATRIX4 projection;
    /// The owner's position in the window.
    std::optional<QPointF> ownerPoint;
};

/// Moves the picture by so many pixels of the view, without changing what the item stores.
void ShiftView(SceneView& view, QPointF pixels);

/// The square around the position marker; empty while that is behind the eye.
QRect GetEmitterMarkRect(const SceneView& view);
/// The owner's frame rectangle in the window.
QRectF GetEmitterFormRect(const SceneView& view, const CItem2& owner);

// Changing the view that an item stores. None of this is an edit of the document.

/// How far the view can be panned in a window of `size`: the room that the composition around the scene, at the
/// item's zoom, has beyond the window; 0 where it is smaller.
QSizeF GetPanRange(const CItem2& item, QSize size);
/// Clamps the zoom. Unless `keepPan`, the owner stays where it is in the window; where the pan that this needs lies
/// beyond the composition's edge on an axis, the view is centred on that axis instead.
void SetZoom(const ShownScene& scene, QSize size, float zoom, bool keepPan = false);
/// Moves the picture by so many pixels, as far as the composition reaches.
void PanView(const ShownScene& scene, QSize size, QPointF pixels);
/// Turns a 3D view as a drag by so many pixels does.
void OrbitCamera(const ShownScene& scene, QPointF pixels);
void ResetView(CItem2& item);

}  // namespace Zuverida
