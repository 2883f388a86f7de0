#include "editor/sceneview/scene_input.h"

#include "editor/base/options.h"
#include "editor/document/document.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_view.h"
#include "engine/tracks/track.h"

namespace Zuverida {
namespace {

/// Pixels from an edge of the frame rectangle within which it can be grabbed.
constexpr double kEdgeReach = 4;

int Shifted(int value, double offset)
{
    return TruncateToInt(value + std::trunc(offset));
}

Qt::CursorShape GetResizeCursor(Qt::Edges edges)
{
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        return Qt::SizeFDiagCursor;
    if (edges == Qt::LeftEdge || edges == Qt::RightEdge)
        return Qt::SizeHorCursor;
    return edges == Qt::TopEdge || edges == Qt::BottomEdge ? Qt::SizeVerCursor : Qt::SizeBDiagCursor;
}

}  // namespace

void SceneInput::Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point, QSize size)
{
    const ShownScene& scene = preview.GetScene();
    const CItem2* owner = scene.GetOwner();
    if (!owner || drag != Drag::None)
        return;

    const SceneView view(scene, size);
    if (button == Qt::RightButton)
        drag = owner->IsGraphics() || !editing ? Drag::None : Drag::Background;
    else if (button == Qt::MiddleButton || (modifiers & Qt::ShiftModifier))
        drag = Drag::Orbit;
    else if (button == Qt::LeftButton)
        drag = modifiers & Qt::AltModifier ? Drag::Pan : HitTest(point, view);

    dragButton = button;
    pressPoint = lastPoint = point;
    edges = HitEdges(point, view);
    startRectangle = owner->rectangle;
    startBackground = owner->backgroundRect;
    for (int axis = 0; axis < 3; ++axis)
        startModelPosition[axis] = static_cast<float>(owner->modelPosition[axis]);
    startPosition = scene.GetPosition();
    moved = {};
}

SceneInput::Drag SceneInput::HitTest(QPoint point, const SceneView& view) const
{
    const ShownScene& scene = preview.GetScene();
    // A flat wind is moved by the base of its arrow, where its position is.
    const CItem2* owner = scene.GetOwner();
    if (!owner || !editing)
        return Drag::None;
    const bool flatWind = owner->IsWind() && !view.is3d;
    if (flatWind && GetEmitterMarkRect(view).contains(point))
        return Drag::Marker;
    if (!scene.IsPlayable())
        return Drag::None;
    // The emitter's marker and frame are the tree's selection's while that is an emitter, or nothing; a selected
    // particle type, group or other item leaves them to the forms in the scene.
    const TreeNode selection = preview.GetDocument().GetSelection();
    if (selection.item && (selection.type || !selection.item->IsParticleSystem()))
        return Drag::None;
    if (GetEditorOptions().showPosition && GetEmitterMarkRect(view).contains(point))
        return Drag::Marker;
    return GetEditorOptions().showClipArea && HitEdges(point, view) ? Drag::Edges : Drag::None;
}

bool SceneInput::HitsMarker(QPoint point, QSize size) const
{
    return HitTest(point, {preview.GetScene(), size}) == Drag::Marker;
}

bool SceneInput::HitsEdges(QPoint point, QSize size) const
{
    return HitTest(point, {preview.GetScene(), size}) == Drag::Edges;
}

Qt::Edges SceneInput::HitEdges(QPoint point, const SceneView& view) const
{
    const QRectF frame = GetEmitterFormRect(view, *preview.GetScene().GetOwner());
    if (!view.ownerPoint || !frame.adjusted(-kEdgeReach, -kEdgeReach, kEdgeReach, kEdgeReach).contains(point))
        return {};
    const auto pick = [](double at, double low, Qt::Edge lowEdge, double high, Qt::Edge highEdge) -> Qt::Edges {
        if (std::abs(at - low) <= kEdgeReach)
            return lowEdge;
        return std::abs(at - high) <= kEdgeReach ? highEdge : Qt::Edges();
    };
    return pick(point.x(), frame.left(), Qt::LeftEdge, frame.right(), Qt::RightEdge) |
           pick(point.y(), frame.top(), Qt::TopEdge, frame.bottom(), Qt::BottomEdge);
}

Qt::CursorShape SceneInput::GetCursor(QPoint point, QSize size) const
{
    const SceneView view(preview.GetScene(), size);
    switch (HitTest(point, view)) {
    case Drag::Marker:
        return Qt::SizeAllCursor;
    case Drag::Edges:
        return GetResizeCursor(HitEdges(point, view));
    default:
        return Qt::ArrowCursor;
    }
}

bool SceneInput::Move(QPoint point, QSize size)
{
    const ShownScene& scene = preview.GetScene();
    const QPoint step = point - std::exchange(lastPoint, point);
    if (drag == Drag::None || step.isNull())
        return false;

    if (drag == Drag::Orbit)
        OrbitCamera(scene, step);
    else if (drag == Drag::Pan)
        PanView(scene, size, step);
    else if (drag == Drag::Marker)
        MoveMarker(point - pressPoint, {scene, size});
    else if (drag == Drag::Edges)
        MoveEdges(point - pressPoint, {scene, size});
    else
        MoveBackground(point - pressPoint, {scene, size});
    return true;
}

void SceneInput::Release(Qt::MouseButton button)
{
    if (button == dragButton && std::exchange(drag, Drag::None) != Drag::None)
        preview.GetDocument().CommitUndo();
}

// The track is what places a running emitter, so its keys move along with the stored position.
void SceneInput::MoveMarker(QPoint offset, const SceneView& view)
{
    CItem2& owner = *preview.GetScene().GetOwner();
    if (!(owner.scale > 0))
        return;
    VECTOR3 total = view.UnprojectOffset(startPosition, offset);
    if (!view.is3d)
        total = {std::round(total.x), std::round(total.y), 0};
    const VECTOR3 step = total - std::exchange(moved, total);

    preview.GetDocument().BeginUndo();
    owner.GetTrack(view.is3d).MoveBy(step);
    if (view.is3d) {
        owner.position3d += step;
    } else {
        const ItemPoint moved{Shifted(owner.position2d.x, step.x), Shifted(owner.position2d.y, step.y)};
        if (CDoruvEmitter& running = preview.GetScene().GetActiveEmitter();
            running.OwnsDefinition() && running.GetItem() == &owner)
            running.SetItemPosition2d(moved.x, moved.y);
        else
            owner.position2d = moved;
    }
    preview.GetScene().Refresh();
}

void SceneInput::MoveEdges(QPoint offset, const SceneView& view)
{
    const QPointF shift = QPointF(offset) / view.zoom;
    const int left = Shifted(startRectangle.left, edges & Qt::LeftEdge ? shift.x() : 0);
    const int right = Shifted(startRectangle.right, edges & Qt::RightEdge ? shift.x() : 0);
    const int top = Shifted(startRectangle.top, edges & Qt::TopEdge ? shift.y() : 0);
    const int bottom = Shifted(startRectangle.bottom, edges & Qt::BottomEdge ? shift.y() : 0);

    preview.GetDocument().BeginUndo();
    preview.GetScene().GetOwner()->rectangle = {std::min(left, right), std::min(top, bottom), std::max(left, right),
                                                std::max(top, bottom)};
}

void SceneInput::MoveBackground(QPoint offset, const SceneView& view)
{
    CItem2& owner = *preview.GetScene().GetOwner();
    if (owner.backgroundPictures.GetFrameCount() > 0 || !owner.backgroundVideo.IsEmpty()) {
        preview.GetDocument().BeginUndo();
        owner.backgroundRect.centreX = Shifted(startBackground.centreX, static_cast<float>(offset.x()) / view.zoom);
        owner.backgroundRect.centreY = Shifted(startBackground.centreY, static_cast<float>(offset.y()) / view.zoom);
    }
    if (owner.GetModelFile()) {
        preview.GetDocument().BeginUndo();
        VECTOR3 shift = view.UnprojectOffset(startModelPosition, offset);
        if (!view.is3d)
            shift.y = -shift.y;
        for (int axis = 0; axis < 3; ++axis)
            owner.modelPosition[axis] = TruncateToInt(startModelPosition[axis] + shift[axis]);
    }
}

}  // namespace Zuverida
