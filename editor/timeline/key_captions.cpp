#include "editor/timeline/key_captions.h"

#include "engine/curves/keys/key_array.h"
#include "engine/tracks/track.h"

namespace Zuverida {

std::string_view GetKeyRowCaption(const CTrack& track, const CKeyArray& keys)
{
    const KeyKind kind = keys.GetKind();
    switch (track.GetType()) {
    case TrackType::Obstacle:
        if (kind == KeyKind::Scale)
            return "KSize";
        break;
    case TrackType::Wind:
        if (kind == KeyKind::Rotation)
            return "KDirection";
        if (kind == KeyKind::Scale)
            return "KStrength";
        break;
    case TrackType::Camera:
        if (kind == KeyKind::Scale)
            return "KFOV";
        if (kind == KeyKind::Opacity)
            return "KAspectRatio";
        if (kind == KeyKind::Anchor)
            return "KTarget";
        break;
    default:
        break;
    }
    return keys.GetCaption();
}

bool IsKeyRowUsed(const CTrack& track, const CKeyArray& keys)
{
    const KeyKind kind = keys.GetKind();
    switch (track.GetType()) {
    case TrackType::Obstacle:
        return kind != KeyKind::Rotation && kind != KeyKind::Scale;
    case TrackType::Wind:
        return kind != KeyKind::Position;
    default:
        return true;
    }
}

bool IsKeyRowShown(const CTrack& track, const CKeyArray& keys)
{
    if (IsKeyRowUsed(track, keys))
        return true;
    // The physics shapes an obstacle from its size and turn, and no other place takes them as numbers.
    const KeyKind kind = keys.GetKind();
    return track.GetType() == TrackType::Obstacle && (kind == KeyKind::Rotation || kind == KeyKind::Scale);
}

}  // namespace Zuverida
