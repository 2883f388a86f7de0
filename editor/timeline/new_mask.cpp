#include "editor/timeline/new_mask.h"

#include "editor/base/language.h"
#include "editor/document/document.h"
#include "editor/shapes/forms/mask_outlines.h"
#include "engine/curves/keys/mask.h"
#include "engine/curves/keys/property_kinds.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"

#include <cmath>

namespace Zuverida {
namespace {

constexpr float kNewMaskShrink = 0.8f;

/// The only selected track, or the only track.
CTrack* GetSingleTrack(CTimeline& timeline)
{
    const int selected = timeline.GetSingleSelectedTrack();
    return selected >= 0                   ? &timeline.GetTrack(selected)
           : timeline.GetTrackCount() == 1 ? &timeline.GetTrack(0)
                                           : nullptr;
}

}  // namespace

CTrack* GetMaskTarget(CTimeline& timeline)
{
    CTrack* track = GetSingleTrack(timeline);
    return track && track->HasFrame() ? track : nullptr;
}

CTrack* GetWindTarget(CTimeline& timeline)
{
    CTrack* track = GetSingleTrack(timeline);
    return track && !track->GetPropertyTree().FindGroup(GroupType::Wind) ? track : nullptr;
}

void AddWindAsStep(CParticlesDoc& document, CTrack& track)
{
    const UndoScope step(document);
    track.AddWind();
}

void AddMaskAsStep(CParticlesDoc& document, CTrack& track)
{
    const UndoScope step(document);
    CPropertyMask& mask = track.AddMask(Text("Mask").toStdString());
    // Each new mask lies inside the frame, and inside the mask made before it: four fifths of its size, about the
    // same centre. None hides the frame's outline or another mask, and each masks something at once.
    if (const std::optional<FRECT> box = GetMaskOutlineBox(mask.shape.defaultForm)) {
        const float scale = std::pow(kNewMaskShrink, static_cast<float>(track.GetKeyPropertyCount()));
        const auto around = [scale](float low, float high) {
            const float middle = (low + high) / 2, half = (high - low) / 2 * scale;
            return std::pair{middle - half, middle + half};
        };
        const auto [left, right] = around(box->left, box->right);
        const auto [top, bottom] = around(box->top, box->bottom);
        FitMaskShape(mask.shape.defaultForm, MaskShapeType::Rectangle, {left, top, right, bottom});
    }
    // The new mask is the one the track window and the scene show as chosen; the scene shows the masks of the one
    // track selected there.
    for (int i = 0; i < track.GetKeyPropertyCount(); ++i)
        track.GetKeyProperty(i)->selected = track.GetKeyProperty(i) == &mask;
    for (CTrack* each : track.GetTimeline().GetTracks())
        each->sceneSelected = each == &track;
}

}  // namespace Zuverida
