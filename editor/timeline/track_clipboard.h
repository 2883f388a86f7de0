#pragma once

#include <QByteArray>

#include <vector>

namespace Zuverida {

class CComposition;
class CResource;
class CTimeline;

/// The clipboard format of copied tracks: for each, its type, its resource and its record.
inline constexpr const char* DORUV_PARTICLES_CLIPBOARD_FORMAT_TRACKS = "DORUV_PARTICLES_CLIPBOARD_FORMAT_TRACKS";
/// The clipboard format of resources copied in the project tree, from which a timeline makes tracks.
inline constexpr const char* DORUV_PARTICLES_CLIPBOARD_FORMAT_RESOURCES = "DORUV_PARTICLES_CLIPBOARD_FORMAT_RESOURCES";

/// The clipboard format of copied keys: for each key array of the selected tracks, its selected keys, or its value
/// when it has no keys and is selected itself.
inline constexpr const char* DORUV_PARTICLES_CLIPBOARD_FORMAT_COORDINATES =
    "DORUV_PARTICLES_CLIPBOARD_FORMAT_COORDINATES";

/// The selected keys of the selected tracks; empty when none is selected. With `cut` they leave their arrays.
QByteArray CopyKeys(CTimeline& timeline, bool cut);

/// Pastes copied keys into every track that is not locked, keeping their spacing: the earliest of them lands on the
/// current frame. A track with exactly one keyed array takes records of one kind there. The tracks that took keys
/// end selected with what they took. @return false, and no change, for data that is no copy of keys.
bool PasteKeys(CTimeline& timeline, const QByteArray& payload);

/// Whether a copy takes whole tracks: some are selected, and none of their keys or key arrays.
bool SelectsWholeTracks(const CTimeline& timeline);
/// Where pasted tracks go: before the first selected track, else at the end.
int GetPastePosition(const CTimeline& timeline);

/// The selected tracks, in their order; empty when none is selected. With `cut` they leave the timeline.
QByteArray CopyTracks(CTimeline& timeline, bool cut);
/// Inserts copied tracks at `position` (the end when outside the list). They end selected, and the others not.
/// @return false, and no change, for data that is no copy of tracks or holds a track the composition does not take.
bool PasteTracks(CComposition& composition, const QByteArray& payload, int position);

/// The resources with their sources, as the project tree copies them. An emitter without a definition is left out.
QByteArray CopyResources(std::vector<CResource*> resources);
/// A track for each copied resource, inserted as `PasteTracks` does. A resource joins the composition's store unless
/// the store holds it already (the same identifier and record). @return false, and no change, without a store or for
/// data that is no copy of resources.
bool PasteResources(CComposition& composition, const QByteArray& payload, int position);

}  // namespace Zuverida
