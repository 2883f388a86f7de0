#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"

namespace Zuverida {
namespace {

/// The value of an array that does not follow its keys.
KeyVector GetUnkeyedValue(const CKeyArray& keys, double time)
{
    return keys.GetMode() == KeyMode::Speed ? keys.value * time : keys.GetNeutral();
}

bool FollowsKeys(const CKeyArray& keys)
{
    return keys.GetMode() == KeyMode::Keys;
}

}  // namespace

int CTrack::GetKeyFrame(const CKeyArray& keys, int frame, double time)
{
    currentFrame = keys.loop == KeyLoop::None ? frame : timeline->TimeToFrame(keys.FoldTime(time));
    return currentFrame;
}

const TRACK_STATE& CTrack::EvaluateAnchor(int frame, double time)
{
    const CKeyArrayAnchor& keys = transform->anchor;
    if (!FollowsKeys(keys)) {
        state.anchor = GetUnkeyedValue(keys, time);
        return state;
    }
    state.anchor = keys.GetValueAt(GetKeyFrame(keys, frame, time));
    if (keys.HasKeys() && !is3d)
        state.anchor.z = 0;
    return state;
}

const TRACK_STATE& CTrack::EvaluatePosition(int frame, double time)
{
    const CKeyArrayPosition& keys = transform->position;
    state.position = FollowsKeys(keys) ? keys.GetPointAt(GetKeyFrame(keys, frame, time), GetKeySpace(), pathCache)
                                       : GetUnkeyedValue(keys, time);
    return state;
}

const TRACK_STATE& CTrack::EvaluateScale(int frame, double time)
{
    const CKeyArrayScale& keys = transform->scale;
    state.scale = FollowsKeys(keys) ? keys.GetValueAt(GetKeyFrame(keys, frame, time)) : GetUnkeyedValue(keys, time);
    const int components = GetScaleComponentCount();
    if (components < 2)
        state.scale.y = state.scale.x;
    if (components < 3)
        state.scale.z = state.scale.y;
    return state;
}

const TRACK_STATE& CTrack::EvaluateRotation(int frame, double time)
{
    const CKeyArrayRotation& keys = transform->rotation;
    KeyRotation3d rotation;
    if (!FollowsKeys(keys))
        rotation.angle = GetUnkeyedValue(keys, time).x;
    else if (Is3d())
        rotation = keys.GetRotation3dAt(GetKeyFrame(keys, frame, time));
    else
        rotation.angle = keys.GetValueAt(GetKeyFrame(keys, frame, time)).x;
    state.angle = rotation.angle;
    state.orientation = rotation.orientation;
    return state;
}

const TRACK_STATE& CTrack::EvaluatePlacement(int frame, double time)
{
    EvaluatePosition(frame, time);
    EvaluateScale(frame, time);
    return EvaluateRotation(frame, time);
}

const TRACK_STATE& CTrack::Evaluate(int frame, bool withParent)
{
    const double time = timeline->FrameToTime(frame);
    EvaluateAnchor(frame, time);
    EvaluatePlacement(frame, time);
    currentFrame = frame;
    state.opacity = transform->opacity.GetValueAt(frame).x;
    state.colour = transform->opacity.GetColourAt(frame);

    CTrack* parent = withParent ? GetParent() : nullptr;
    if (parent && parent != this) {
        const TRACK_STATE& above = parent->EvaluatePlacement(frame, time);
        state.position.x += above.position.x;
        state.position.y += above.position.y;
        state.scale.x *= above.scale.x / 100;
        state.scale.y *= above.scale.y / 100;
        state.angle += above.angle;
    }
    return state;
}

}  // namespace Zuverida
