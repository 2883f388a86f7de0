#include "editor/sceneview/emitter_manipulator.h"

#include "editor/base/options.h"
#include "editor/document/document.h"
#include "editor/sceneview/drawing/line_list.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_view.h"
#include "engine/model/items/scene_item.h"
#include "engine/runtime/state/physics_object.h"
#include "engine/tracks/track.h"

#include <cmath>

namespace Zuverida {
namespace {

bool IsAxis(int id)
{
    return id >= kAxisX && id <= kAxisZ;
}

/// Where a point of the scene lies in the window; far off when it is behind the eye.
CLiner::Projector WindowProjector(const SceneView& view)
{
    return [view](const VECTOR3& p) {
        const std::optional<QPointF> pixel = view.ProjectPoint(p);
        return pixel ? VECTOR2{static_cast<float>(pixel->x()), static_cast<float>(pixel->y())} : VECTOR2{1e6f, 1e6f};
    };
}

/// Where a flat wind's arrow points on the screen, in degrees (0 right, 90 up), for its direction of `angle`.
float WindScreenAngle(float angle)
{
    const VECTOR3 direction = BuildWindData(false, 1, angle, {}).direction;
    // The scene's y runs down.
    return std::atan2(-direction.y, direction.x) * RAD_TO_DEG;
}

/// The ring's turn that turning a flat wind's direction by one degree makes.
float WindTurnSign()
{
    const float turn = std::remainder(WindScreenAngle(1) - WindScreenAngle(0), 360.0f);
    return turn < 0 ? -1.0f : 1.0f;
}

}  // namespace

bool CLinerEmitter::IsFlatWind(const SceneView& view) const
{
    const CItem2* owner = preview.GetScene().GetOwner();
    return owner && owner->IsWind() && !view.is3d;
}

float CLinerEmitter::GetScreenAngle(const SceneView& view) const
{
    const ShownScene& scene = preview.GetScene();
    if (!IsFlatWind(view))
        return scene.GetAngle();
    const ShownScene::ItemGuard guard(scene);
    const CItem2& owner = *scene.GetOwner();
    const TRACK_STATE& state = owner.GetTrack(false).Evaluate(owner.timeline.TimeToFrame(scene.GetSceneTime()));
    return WindScreenAngle(static_cast<float>(state.angle));
}

void CLinerEmitter::Build(const SceneView& view)
{
    liner.Reset();
    const ShownScene& scene = preview.GetScene();
    CItem2* owner = scene.GetOwner();
    if (!owner || owner->IsGraphics() || view.throughCamera || !view.ownerPoint)
        return;
    // A flat wind has no other handle than its ring, which stands at the base of its arrow.
    if (!IsFlatWind(view) && (!scene.IsPlayable() || !GetEditorOptions().showEmitterLines))
        return;
    is3d = view.is3d;
    const VECTOR2 centre{static_cast<float>(view.ownerPoint->x()), static_cast<float>(view.ownerPoint->y())};
    if (!view.is3d) {
        liner.BuildScreenRing(centre, GetScreenAngle(view), active == kScreenRing);
        return;
    }
    const VECTOR3 position = scene.GetPosition();
    const CLiner::Projector project = WindowProjector(view);
    // The rings keep their size on the screen, however far the item lies. They come first, so that the axes are
    // drawn over their ticks and pointer.
    const float radius = view.UnprojectOffset(position, {CLiner::kRingRadius, 0}).Length();
    if (radius > 0)
        liner.BuildRotationRings(position, IsAxis(active) || !active ? scene.GetOrientation() : startOrientation,
                                 radius, project);
    liner.BuildAxes(position, kAxisX, kAxisLength, project, active);
}

void CLinerEmitter::Draw(Gpu::RenderDevice& device, const SceneView& view)
{
    Build(view);
    if (!liner.HasItems())
        return;
    LineList lines;
    for (const LINE_ITEM& item : liner.GetItems()) {
        const bool highlighted = item.id != 0 && item.id == hovered && !active;
        lines.Add({item.p0.x, item.p0.y, 0}, {item.p1.x, item.p1.y, 0},
                  highlighted ? item.activeColour : liner.DrawnColour(item));
    }
    device.state = {};
    lines.Draw(device, Gpu::Space::Pixels);
}

int CLinerEmitter::HitAt(QPoint point, QSize size)
{
    const SceneView view(preview.GetScene(), size);
    Build(view);
    // The marker itself is the position's own grip.
    if (GetEditorOptions().showPosition && GetEmitterMarkRect(view).contains(point))
        return 0;
    return liner.HitTest(static_cast<float>(point.x()), static_cast<float>(point.y()));
}

bool CLinerEmitter::Hover(QPoint point, QSize size)
{
    const int found = HitAt(point, size);
    return std::exchange(hovered, found) != found;
}

bool CLinerEmitter::Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point, QSize size)
{
    if (button != Qt::LeftButton || (modifiers & (Qt::AltModifier | Qt::ShiftModifier)) || active)
        return false;
    const int id = HitAt(point, size);
    if (!id)
        return false;
    // The drag sets keys at the current time, with the document standing still.
    preview.SetPlaying(false);
    const ShownScene& scene = preview.GetScene();
    const auto x = static_cast<float>(point.x()), y = static_cast<float>(point.y());
    pressPoint = point;
    startPosition = scene.GetPosition();
    startOrientation = scene.GetOrientation();
    moved = {};
    if (id == kScreenRing)
        liner.BeginRotation(id, x, y, GetScreenAngle(SceneView(scene, size)));
    else if (!IsAxis(id))
        // About the item's own axes the value is the turn made since the press.
        liner.BeginRotation(id, x, y, 0);
    active = id;
    return true;
}

bool CLinerEmitter::Move(QPoint point, QSize size)
{
    if (!active)
        return false;
    CItem2* owner = preview.GetScene().GetOwner();
    if (!owner) {
        Cancel();
        return false;
    }
    const SceneView view(preview.GetScene(), size);
    CParticlesDoc& document = preview.GetDocument();
    if (IsAxis(active)) {
        const QPoint offset = point - pressPoint;
        const VECTOR3 total =
            CLiner::DragAlongAxis(active, {static_cast<float>(offset.x()), static_cast<float>(offset.y())},
                                  startPosition, WindowProjector(view));
        const VECTOR3 step = total - std::exchange(moved, total);
        if (step == VECTOR3{})
            return false;
        document.BeginUndo();
        owner->GetTrack(true).MoveBy(step);
        owner->position3d += step;
    } else {
        Build(view);
        const float change = liner.DragRotation(static_cast<float>(point.x()), static_cast<float>(point.y()));
        if (change == 0)
            return false;
        document.BeginUndo();
        if (active == kScreenRing)
            TurnFlat(IsFlatWind(view) ? change * WindTurnSign() : change);
        else
            TurnInSpace(active, change);
    }
    preview.GetScene().Refresh();
    return true;
}

void CLinerEmitter::TurnFlat(float degrees)
{
    CItem2& owner = *preview.GetScene().GetOwner();
    CKeyArrayRotation& rotation = owner.GetTrack(false).GetTransform().rotation;
    rotation.value.x += degrees;
    for (int i = 0; i < rotation.GetKeyCount(); ++i)
        rotation.GetKey(i).angle += degrees;
    owner.angle += degrees;
}

void CLinerEmitter::TurnInSpace(int ring, float degrees)
{
    CItem2& owner = *preview.GetScene().GetOwner();
    CKeyArrayRotation& rotation = owner.GetTrack(true).GetTransform().rotation;
    rotation.orientation = CLiner::TurnAboutRing(rotation.orientation, ring, degrees);
    for (int i = 0; i < rotation.GetKeyCount(); ++i) {
        CKeyRotation& key = rotation.GetKey(i);
        key.orientation = CLiner::TurnAboutRing(key.orientation, ring, degrees);
    }
    owner.orientation = CLiner::TurnAboutRing(owner.orientation, ring, degrees);
}

bool CLinerEmitter::Release(Qt::MouseButton button)
{
    if (!active || button != Qt::LeftButton)
        return false;
    Cancel();
    preview.GetDocument().CommitUndo();
    return true;
}

void CLinerEmitter::Cancel()
{
    active = hovered = 0;
    liner.EndRotation();
}

}  // namespace Zuverida
