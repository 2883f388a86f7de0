// Drawing the forms: the emitter of each emitter track at its square, the gizmos of the tracks in space, and the
// forms themselves.

#include "editor/sceneview/scene_forms.h"

#include "editor/sceneview/drawing/track_gizmos.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_view.h"
#include "engine/model/items/scene_item.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"

#include <iterator>
#include <vector>

namespace Zuverida {

void SceneForms::DrawTrackEmitters(Gpu::RenderDevice& device, const SceneView& view, CTimeline& timeline)
{
    // The square of each emitter track, which stands where its emitter does.
    const auto squareOf = [this](const CTrack& track) -> int {
        for (int i = 0; i < editor.GetFormCount() && i < std::ssize(shown); ++i)
            if (shown[i].track == &track && shown[i].mask < 0 && !shown[i].motionPath && !shown[i].ownFrame &&
                !shown[i].viewport)
                return i;
        return -1;
    };
    emitterSource->Update(timeline);
    // Each drawn at the centre of its square, the midpoint of its first and third corners.
    const float zoom = editor.GetZoom();
    std::vector<TrackEmitterDrawer::Placed> drawn;
    const std::vector<CTrack*>& tracks = timeline.GetTracks();
    for (auto track = tracks.rbegin(); track != tracks.rend(); ++track) {
        const int square = (*track)->GetType() == TrackType::Emitter ? squareOf(**track) : -1;
        if (square < 0 || !editor.GetForm(square).IsVisible())
            continue;
        CDoruvEmitter* emitter = emitterSource->GetShown(**track);
        if (!emitter)
            continue;
        VECTOR3 at;
        if (view.is3d) {
            at = (*track)->Evaluate(timeline.TimeToFrame(timeline.GetTime()), true).position.ToVector3();
        } else {
            const CForm& form = editor.GetForm(square);
            const VECTOR2 middle = (form.GetPointPosition(0) + form.GetPointPosition(2)) * 0.5f;
            at = {middle.x / zoom, middle.y / zoom, 0};
        }
        drawn.push_back({emitter, at});
    }
    emitterDrawer.Draw(device, view, drawn);
}

void SceneForms::Draw(Gpu::RenderDevice& device, const SceneView& view)
{
    Sync(view);
    CTimeline* timeline = timelineSource ? timelineSource() : nullptr;
    if (timeline && emitterSource)
        DrawTrackEmitters(device, view, *timeline);
    if (timeline && view.is3d && !view.throughCamera) {
        LineList gizmos;
        const ShownScene& shown = preview.GetScene();
        AddTrackGizmos(gizmos, *timeline,
                       {.previewCamera = shown.GetPreviewCamera() != nullptr,
                        .ownCamera = shown.GetOwner() && shown.GetOwner()->useCamera});
        view.Apply(device.state);
        gizmos.Draw(device, Gpu::Space::Scene);
    }
    batch.Draw(device);
}

}  // namespace Zuverida
