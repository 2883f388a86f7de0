#include "editor/timeline/new_mask.h"

#include "editor/base/language.h"
#include "editor/document/document.h"
#include "editor/shapes/forms/mask_outlines.h"
#include "engine/curves/keys/mask.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"

#include <cmath>

namespace Zuverida {
namespace {

constexpr float kNewMaskShrink = 0.8f;

}  // namespace

CTrack* GetMaskTarget(CTimeline& timeline)
{
    const int selected = timeline.GetSingleSelectedTrack();
    CTrack* track = selected >= 0                   ? &timeline.GetTrack(selected)
                    : timeline.GetTrackCount() == 1 ? &timeline.GetTrack(0)
                                                    : nullptr;
    return track && track->HasFrame() ? track : nullptr;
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
