#include "editor/timeline/track_valuers.h"

#include "editor/timeline/track_window.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/tracks/timeline.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace Zuverida {
namespace {

constexpr double kPlaceLimit = 9999.9;
constexpr double kTimeLimit = 100000;

/// Picture-like layers show positions from the composition's corner, and turn the other way.
bool IsLayerKind(const CTrack& track)
{
    const int type = static_cast<int>(track.GetType());
    return type >= 1 && type <= 5;
}

double& Component(KeyVector& vector, int component)
{
    return component == 0 ? vector.x : component == 1 ? vector.y : vector.z;
}

double* ComponentOf(CKey& key, int component)
{
    if (auto* vector = dynamic_cast<CKeyVector*>(&key))
        return &Component(vector->value, component);
    if (auto* angle = dynamic_cast<CKeyAngle*>(&key))
        return &angle->angle;
    if (auto* opacity = dynamic_cast<CKeyOpacity*>(&key))
        return &opacity->opacity;
    return nullptr;
}

bool UsesKeys(const CKeyArray& keys)
{
    return keys.HasKeys() && keys.GetMode() == KeyMode::Keys;
}

/// The whole angle of a rotation at the current frame, in degrees.
double GetAngle(CTrack& track, CKeyArray& keys)
{
    return GetKeyComponent(track, keys, 0);
}

/// A valuer of one component of a key array.
class CValuerKeyPart : public CValuerTrackWnd {
public:
    CValuerKeyPart(CTrackWnd& window, CTrack& track, CKeyArray& keys, int id, int component, const ValuerRange& range)
        : CValuerTrackWnd(
              window, &track, id, range,
              {[&track, &keys, component] { return GetKeyComponent(track, keys, component); },
               [&track, &keys, component](double value) { SetKeyComponent(track, keys, component, value); }})
    {
    }
};

/// The whole turns of a rotation.
class CValuerRotationNumber : public CValuerTrackWnd {
public:
    CValuerRotationNumber(CTrackWnd& window, CTrack& track, CKeyArray& keys, double step)
        : CValuerTrackWnd(window, &track, kValuerRotationTurns, {ValueKind::Integer, -9999, 9999, step},
                          {[&track, &keys] { return std::trunc(GetAngle(track, keys) / 360); },
                           [&track, &keys](double turns) {
                               const double angle = GetAngle(track, keys);
                               const double inTurn = angle - 360 * std::trunc(angle / 360);
                               SetKeyComponent(track, keys, 0, std::trunc(turns) * 360 + inTurn);
                           }})
    {
    }
};

/// The angle within the turn. A drag past a full turn moves on into the next one, and the turns follow.
class CValuerRotationAngle : public CValuerTrackWnd {
public:
    CValuerRotationAngle(CTrackWnd& window, CTrack& track, CKeyArray& keys, double step)
        : CValuerTrackWnd(
              window, &track, kValuerRotationAngle, {ValueKind::OneDecimal, -3599640, 3599640, step},
              {[this, &track, &keys] {
                   const double angle = GetAngle(track, keys);
                   if (!IsDragging())
                       baseTurns = std::trunc(angle / 360);
                   return angle - 360 * baseTurns;
               },
               [this, &track, &keys](double degrees) { SetKeyComponent(track, keys, 0, baseTurns * 360 + degrees); }})
    {
    }

private:
    double baseTurns = 0;
};

std::unique_ptr<CValuerTrackWnd> MakePart(CTrackWnd& window, CTrack& track, CKeyArray& keys, int id, int component,
                                          const ValuerRange& range)
{
    return std::make_unique<CValuerKeyPart>(window, track, keys, id, component, range);
}

std::unique_ptr<CValuerTrackWnd> MakeTimeValuer(CTrackWnd& window, CTrack& track, int id, std::function<double()> get,
                                                std::function<void(double)> set, ValueKind kind = ValueKind::TimeFrames,
                                                double min = -kTimeLimit)
{
    auto valuer = std::make_unique<CValuerTrackWnd>(window, &track, id, ValuerRange{kind, min, kTimeLimit, 0.1},
                                                    ValueBinding{std::move(get), std::move(set)});
    valuer->getFps = [&track] { return track.GetTimeline().GetProperties().framesPerSecond; };
    return valuer;
}

}  // namespace

CValuerTrackWnd::CValuerTrackWnd(CTrackWnd& window, CTrack* track, int id, const ValuerRange& range,
                                 ValueBinding binding)
    : CValuerElement(range, std::move(binding)), window(window), track(track), id(id)
{
    RecordUndoIn(window.GetDocument());
    if (track)
        getFps = [track] { return track->GetTimeline().GetProperties().framesPerSecond; };
}

bool CValuerTrackWnd::IsValuerEnabled() const
{
    return CValuerElement::IsValuerEnabled() && !(track && track->locked);
}

double GetKeyComponent(CTrack& track, CKeyArray& keys, int component)
{
    CTimeline& timeline = track.GetTimeline();
    const int frame = timeline.GetFrame(&keys);
    KeyVector value = keys.value;
    if (UsesKeys(keys)) {
        // Along the curves, and without evaluating the track, whose state is stored.
        TRACK_PATH_CACHE cache;
        if (auto* position = dynamic_cast<CKeyArrayPosition*>(&keys))
            value = position->GetPointAt(frame, track.GetKeySpace(), cache);
        else
            value = keys.GetValueAt(frame);
    }
    return Component(value, component);
}

void SetKeyComponent(CTrack& track, CKeyArray& keys, int component, double value)
{
    if (UsesKeys(keys)) {
        const int frame = track.GetTimeline().GetFrame(&keys);
        const KeyIndices indices = keys.FindKeyIndices(frame);
        CKey& key = indices.at >= 0 ? keys.GetKey(indices.at) : track.AddKeyAtCurrentTime(keys);
        if (double* stored = ComponentOf(key, component))
            *stored = value;
    } else {
        Component(keys.value, component) = value;
    }
}

std::unique_ptr<CValuerTrackWnd> MakeInValuer(CTrackWnd& window, CTrack& track)
{
    return MakeTimeValuer(
        window, track, kValuerNone, [&track] { return track.inPoint; },
        [&track](double value) { track.inPoint = std::min(std::max(value, track.offset), track.outPoint); });
}

std::unique_ptr<CValuerTrackWnd> MakeOutValuer(CTrackWnd& window, CTrack& track)
{
    return MakeTimeValuer(
        window, track, kValuerNone, [&track] { return track.outPoint; },
        [&track](double value) {
            track.outPoint = std::max(std::min(value, track.offset + track.GetDuration()), track.inPoint);
        });
}

std::unique_ptr<CValuerTrackWnd> MakeDurationValuer(CTrackWnd& window, CTrack& track)
{
    CTrackWnd* owner = &window;
    return MakeTimeValuer(
        window, track, kValuerDuration, [&track] { return track.outPoint - track.inPoint; },
        [&track, owner](double wanted) {
            const double start = track.offset;
            const double end = start + track.GetDuration();
            const double length = std::clamp(wanted, 0.0, end - start);
            switch (owner->GetHoldMode()) {
            case 2:
                track.inPoint = std::max(track.outPoint - length, start);
                track.outPoint = track.inPoint + length;
                break;
            case 1: {
                const double t = track.GetTimeline().GetTime();
                const double in = track.inPoint, out = track.outPoint;
                double newIn =
                    in <= t && t <= out && out > in ? t - length * (t - in) / (out - in) : (in + out) / 2 - length / 2;
                newIn = std::max(newIn, start);
                track.inPoint = newIn + length > end ? end - length : newIn;
                track.outPoint = track.inPoint + length;
                break;
            }
            default:
                track.outPoint = std::min(track.inPoint + length, end);
                track.inPoint = track.outPoint - length;
                break;
            }
        },
        ValueKind::TimeFrames, 0);
}

namespace {

/// The times of a track's keys when a change of its stretch began. Each step of the change rescales from them, so
/// that a drag through a small stretch and back leaves the keys where they were.
struct StretchStart {
    std::optional<double> factor;
    std::map<CKey*, std::pair<int, double>> times;

    void Take(CTrack& track)
    {
        factor = track.GetStretch() / 100;
        for (CKeyArray* keys : track.GetPropertyTree().GetKeyArrays())
            for (int i = 0; i < keys->GetKeyCount(); ++i)
                times[&keys->GetKey(i)] = {keys->GetKey(i).frame, keys->GetKey(i).frameFraction};
    }

    void Restore(CTrack& track) const
    {
        for (CKeyArray* keys : track.GetPropertyTree().GetKeyArrays()) {
            for (int i = 0; i < keys->GetKeyCount(); ++i)
                if (const auto found = times.find(&keys->GetKey(i)); found != times.end())
                    std::tie(keys->GetKey(i).frame, keys->GetKey(i).frameFraction) = found->second;
            keys->SortByTime();
        }
    }
};

}  // namespace

std::unique_ptr<CValuerTrackWnd> MakeStretchValuer(CTrackWnd& window, CTrack& track)
{
    auto start = std::make_shared<StretchStart>();
    auto valuer = std::make_unique<CValuerTrackWnd>(window, &track, kValuerStretch,
                                                    ValuerRange{ValueKind::Percent, -10000, 10000, 0.1},
                                                    ValueBinding{[&track] { return track.stretch; },
                                                                 [&track, start](double value) {
                                                                     if (!start->factor)
                                                                         start->Take(track);
                                                                     else
                                                                         start->Restore(track);
                                                                     track.stretch = value;
                                                                     const double factor = track.GetStretch() / 100;
                                                                     if (factor != *start->factor)
                                                                         track.RetimeKeys(factor, *start->factor);
                                                                 }});
    QObject::connect(valuer.get(), &CValuer::ChangeEnded, [start] { *start = {}; });
    return valuer;
}

std::vector<std::unique_ptr<CValuerTrackWnd>> MakeKeyValuers(CTrackWnd& window, CTrack& track, CKeyArray& keys)
{
    std::vector<std::unique_ptr<CValuerTrackWnd>> valuers;
    const ValuerRange place{ValueKind::OneDecimal, -kPlaceLimit, kPlaceLimit, 1};
    const bool layer = IsLayerKind(track);
    switch (keys.GetKind()) {
    case KeyKind::Position: {
        valuers.push_back(MakePart(window, track, keys, kValuerPositionX, 0, place));
        valuers.push_back(MakePart(window, track, keys, kValuerPositionY, 1, place));
        if (layer) {
            const CTimeline* timeline = &track.GetTimeline();
            valuers[0]->getDisplayDelta = [timeline](double, bool) { return timeline->properties.width / 2; };
            valuers[1]->getDisplayDelta = [timeline](double, bool) { return timeline->properties.height / 2; };
        }
        // A camera stands in space, as its target does, whatever side its track was made on.
        if (track.Is3d() || track.GetType() == TrackType::Camera)
            valuers.push_back(MakePart(window, track, keys, kValuerPositionZ, 2, place));
        break;
    }
    case KeyKind::Anchor:
        valuers.push_back(MakePart(window, track, keys, kValuerAnchorX, 0, place));
        valuers.push_back(MakePart(window, track, keys, kValuerAnchorY, 1, place));
        if (track.GetType() == TrackType::Camera)
            valuers.push_back(MakePart(window, track, keys, kValuerAnchorZ, 2, place));
        break;
    case KeyKind::Scale: {
        const ValuerRange percent{ValueKind::OneDecimal, 0, kPlaceLimit, 1};
        const int count = std::clamp(track.GetScaleComponentCount(), 1, 3);
        const int ids[] = {kValuerScaleX, kValuerScaleY, kValuerScaleZ};
        for (int i = 0; i < count; ++i)
            valuers.push_back(MakePart(window, track, keys, ids[i], i, percent));
        // While the proportions are kept, x takes the others along.
        auto& scale = static_cast<CKeyArrayScale&>(keys);
        valuers[0] = std::make_unique<CValuerTrackWnd>(
            window, &track, kValuerScaleX, percent,
            ValueBinding{[&track, &keys] { return GetKeyComponent(track, keys, 0); },
                         [&track, &scale, count](double value) {
                             SetKeyComponent(track, scale, 0, value);
                             if (count < 2 || !scale.IsProportionLocked())
                                 return;
                             SetKeyComponent(track, scale, 1, value / scale.ratioXY);
                             if (count > 2 && scale.ratioXZ != 0)
                                 SetKeyComponent(track, scale, 2, value / scale.ratioXZ);
                         }});
        break;
    }
    case KeyKind::Rotation: {
        const double sign = layer ? -1 : 1;
        valuers.push_back(std::make_unique<CValuerRotationNumber>(window, track, keys, 0.25 * sign));
        valuers.push_back(std::make_unique<CValuerRotationAngle>(window, track, keys, sign));
        if (layer)
            for (const auto& valuer : valuers)
                valuer->getDisplayDelta = [](double value, bool fromText) { return fromText ? 2 * value : -2 * value; };
        break;
    }
    case KeyKind::Opacity: {
        const bool camera = track.GetType() == TrackType::Camera;
        valuers.push_back(MakePart(window, track, keys, kValuerOpacity, 0,
                                   {ValueKind::OneDecimal, camera ? 1.0 : 0.0, camera ? 9999 : 100.0, 1}));
        break;
    }
    case KeyKind::MaskShape:
        // An outline has no numbers to show: its cell opens the mask shape dialog.
        break;
    default:
        valuers.push_back(MakePart(window, track, keys, kValuerKey, 0, place));
        valuers.push_back(MakePart(window, track, keys, kValuerKey, 1, place));
        break;
    }
    for (const auto& valuer : valuers)
        valuer->getFps = [&track] { return track.GetTimeline().GetProperties().framesPerSecond; };
    return valuers;
}

}  // namespace Zuverida
