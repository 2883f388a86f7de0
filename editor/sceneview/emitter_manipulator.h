#pragma once

// The manipulator of the item that a scene shows: in a flat scene a ring around its marker that turns its direction,
// in space three axis lines that move it along one axis and three rings that turn it about its own axes. It is shown
// with its own option, Scene > Show Emitter Lines; a flat wind, whose arrow's base moves it, always has its ring. Its
// keys move and turn as a whole, as the marker moves them; a drag is one undo step.

#include "editor/shapes/forms/liner.h"

#include <QPoint>
#include <QSize>

namespace Zuverida {

class ScenePreview;
struct SceneView;

namespace Gpu {
class RenderDevice;
}

class CLinerEmitter {
public:
    /// Pixels.
    static constexpr float kAxisLength = 60;

    explicit CLinerEmitter(ScenePreview& preview) : preview(preview) {}

    /// Lays the items out for the view, in window pixels; nothing while they are not shown.
    void Build(const SceneView& view);
    void Draw(Gpu::RenderDevice& device, const SceneView& view);

    /// Whether the press took hold of an axis or a ring.
    bool Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point, QSize size);
    /// Whether the scene looks different now.
    bool Move(QPoint point, QSize size);
    /// Whether it had the press.
    bool Release(Qt::MouseButton button);
    bool IsDragging() const { return active != 0; }
    /// For when the scene was replaced under a drag.
    void Cancel();

    const CLiner& GetLiner() const { return liner; }
    /// What lies under a point of the window, without a press.
    int HitAt(QPoint point, QSize size);
    /// Notes the part under the pointer, which is drawn in its highlight colour. @return whether that changed.
    bool Hover(QPoint point, QSize size);
    int GetHovered() const { return hovered; }

private:
    bool IsFlatWind(const SceneView& view) const;
    /// Where the ring's pointer points: the item's direction on the screen.
    float GetScreenAngle(const SceneView& view) const;
    void TurnFlat(float degrees);
    void TurnInSpace(int ring, float degrees);

    ScenePreview& preview;
    CLiner liner;
    int active = 0;
    int hovered = 0;
    QPoint pressPoint;
    VECTOR3 startPosition;
    QUATERNION startOrientation;
    /// How far an axis drag has moved the item so far.
    VECTOR3 moved;
    bool is3d = false;
};

}  // namespace Zuverida
