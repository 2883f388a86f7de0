#include "editor/timeline/new_mask.h"

#include "editor/base/language.h"
#include "editor/document/document.h"
#include "engine/curves/keys/mask.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"

namespace Zuverida {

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
    // The new mask is the one the track window and the scene show as chosen; the scene shows the masks of the one
    // track selected there.
    for (int i = 0; i < track.GetKeyPropertyCount(); ++i)
        track.GetKeyProperty(i)->selected = track.GetKeyProperty(i) == &mask;
    for (CTrack* each : track.GetTimeline().GetTracks())
        each->sceneSelected = each == &track;
}

}  // namespace Zuverida
