#include "editor/timeline/timeline_layer.h"

#include "editor/sceneview/drawing/line_list.h"
#include "editor/sceneview/scene_view.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/tracks/timeline.h"

namespace Zuverida {
namespace {

constexpr Gpu::Argb kPathColour = 0xFF40C0FF;
constexpr Gpu::Argb kKeyColour = 0xFFFF8000;
constexpr Gpu::Argb kSelectedColour = 0xFFFFFF00;
/// Half the side of a key's mark, in scene units.
constexpr double kMarkSize = 4;

VECTOR3 ToScene(const KeyVector& point, bool is3d)
{
    return {static_cast<float>(point.x), static_cast<float>(point.y), is3d ? static_cast<float>(point.z) : 0.f};
}

void AddPath(LineList& lines, const CTrack& track)
{
    const CKeyArrayPosition& keys = track.GetTransform().position;
    if (keys.GetKeyCount() < 1)
        return;
    const bool is3d = track.Is3d();
    const KeySpace space = track.GetKeySpace();
    TRACK_PATH_CACHE cache;
    const int first = keys.GetKey(0).frame;
    const int last = keys.GetKey(keys.GetKeyCount() - 1).frame;
    VECTOR3 previous = ToScene(keys.GetPointAt(first, space, cache), is3d);
    for (int frame = first + 1; frame <= last; ++frame) {
        const VECTOR3 point = ToScene(keys.GetPointAt(frame, space, cache), is3d);
        lines.Add(previous, point, kPathColour);
        previous = point;
    }
    for (int i = 0; i < keys.GetKeyCount(); ++i) {
        const CKeyPosition& key = keys.GetKey(i);
        const VECTOR3 centre = ToScene(key.value, is3d);
        const Gpu::Argb colour = key.selected ? kSelectedColour : kKeyColour;
        const float size = static_cast<float>(kMarkSize);
        lines.Add(centre - VECTOR3{size, size, 0}, centre + VECTOR3{size, size, 0}, colour);
        lines.Add(centre - VECTOR3{size, -size, 0}, centre + VECTOR3{size, -size, 0}, colour);
    }
}

}  // namespace

void DrawTimelineLayer(const CTimeline& timeline, Gpu::RenderDevice& device, const SceneView&)
{
    LineList lines;
    for (const CTrack* track : timeline.GetTracks())
        if (track->enabled)
            AddPath(lines, *track);
    lines.Draw(device, Gpu::Space::Scene);
}

}  // namespace Zuverida
