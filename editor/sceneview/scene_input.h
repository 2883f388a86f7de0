#pragma once

#include "engine/base/math.h"
#include "engine/model/items/item_settings.h"

#include <QPoint>
#include <QSize>

namespace Zuverida {

class ScenePreview;
struct SceneView;

/// What the mouse does in a scene, without a window. A drag that edits opens the document's pending undo record with
/// its first move and commits it at its end; looking around is no edit.
class SceneInput {
public:
    explicit SceneInput(ScenePreview& preview) : preview(preview) {}

    /// Whether a press may take hold of the marker, the frame's edges or the background; looking around is always
    /// allowed.
    void AllowEdits(bool allowed) { editing = allowed; }
    /// `size` is that of the window. A press during a drag is ignored.
    void Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point, QSize size);
    /// @return whether the scene looks different now.
    bool Move(QPoint point, QSize size);
    void Release(Qt::MouseButton button);
    /// Forgets the drag, for when the scene was replaced under it.
    void Cancel() { drag = Drag::None; }
    /// Whether a press took hold of something: the view, the marker, the frame's edges or the background.
    bool IsDragging() const { return drag != Drag::None; }

    /// Says what a press of the left button would take hold of.
    Qt::CursorShape GetCursor(QPoint point, QSize size) const;
    /// Whether a plain press of the left button would take hold of the item's marker, or of its frame's edges.
    bool HitsMarker(QPoint point, QSize size) const;
    bool HitsEdges(QPoint point, QSize size) const;

private:
    enum class Drag { None, Orbit, Pan, Marker, Edges, Background };

    Drag HitTest(QPoint point, const SceneView& view) const;
    Qt::Edges HitEdges(QPoint point, const SceneView& view) const;
    void MoveMarker(QPoint offset, const SceneView& view);
    void MoveEdges(QPoint offset, const SceneView& view);
    void MoveBackground(QPoint offset, const SceneView& view);

    ScenePreview& preview;
    bool editing = true;
    Drag drag = Drag::None;
    Qt::MouseButton dragButton = Qt::NoButton;
    QPoint pressPoint, lastPoint;

    // What the drag started from.
    Qt::Edges edges;
    ItemRectangle startRectangle;
    BackgroundRect startBackground;
    VECTOR3 startModelPosition;
    VECTOR3 startPosition;
    /// How far the marker has been moved since.
    VECTOR3 moved;
};

}  // namespace Zuverida
