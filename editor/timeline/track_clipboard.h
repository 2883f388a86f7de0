#pragma once

#include <QByteArray>

namespace Zuverida {

class CTimeline;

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

}  // namespace Zuverida
