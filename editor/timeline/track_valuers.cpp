#include "editor/timeline/track_valuers.h"

#include "editor/document/document.h"
#include "editor/sceneview/key_ranges.h"
#include "editor/timeline/track_window.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/tracks/timeline.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace Zuverida {
namespace {

constexpr double kPlaceLimit = kKeyPlaceLimit;
constexpr double kTimeLimit = 100000;
constexpr double kStretchLimit = 9900;

/// Picture-like layers show positions from the composition's corner.
bool IsLayerKind(const CTrack& track)
{
    const int type = static_cast<int>(track.GetType());
    return type >= 1 && type <= 5;
}

/// Picture-like tracks and the layers of materials show and take their angle with the other sign: a material layer
/// stores a turn clockwise on the screen as positive, and it reads negative, as on an emitter. Emitters, empty
/// tracks, obstacles, winds and cameras show it as stored.
bool TurnsTheOtherWay(const CTrack& track)
{
    switch (track.GetType()) {
    case TrackType::Emitter:
    case TrackType::Empty:
    case TrackType::Obstacle:
    case TrackType::Wind:
    case TrackType::Camera:
        return false;
    default:
        return true;
    }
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

/// A wind's direction holds whole turns in x and the angle within the turn in y while it has no keys; its keys hold
/// the whole angle, as a rotation's value and keys do.
bool SplitsTurns(const CKeyArray& keys)
{
    return keys.GetKind() == KeyKind::WindDirection && !keys.HasKeys();
}

/// The whole angle of a rotation or a wind's direction at the current frame, in degrees.
double GetAngle(CTrack& track, CKeyArray& keys)
{
    if (SplitsTurns(keys))
        return 360 * keys.value.x + keys.value.y;
    return GetKeyComponent(track, keys, 0);
}

void SetAngle(CTrack& track, CKeyArray& keys, double degrees)
{
    if (!SplitsTurns(keys)) {
        SetKeyComponent(track, keys, 0, degrees);
        return;
    }
    keys.value.x = std::trunc(degrees / 360);
    keys.value.y = degrees - 360 * keys.value.x;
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

/// The whole turns of a rotation, or of a wind's direction.
class CValuerRotationNumber : public CValuerTrackWnd {
public:
    CValuerRotationNumber(CTrackWnd& window, CTrack& track, CKeyArray& keys, const ValuerRange& range,
                          int id = kValuerRotationTurns)
        : CValuerTrackWnd(window, &track, id, range,
                          {[&track, &keys] { return std::trunc(GetAngle(track, keys) / 360); },
                           [&track, &keys](double turns) {
                               const double angle = GetAngle(track, keys);
                               const double inTurn = angle - 360 * std::trunc(angle / 360);
                               SetAngle(track, keys, std::trunc(turns) * 360 + inTurn);
                           }})
    {
    }
};

/// The angle within the turn. A drag past a full turn moves on into the next one, and the turns follow.
class CValuerRotationAngle : public CValuerTrackWnd {
public:
    CValuerRotationAngle(CTrackWnd& window, CTrack& track, CKeyArray& keys, const ValuerRange& range,
                         int id = kValuerRotationAngle)
        : CValuerTrackWnd(window, &track, id, range,
                          {[this, &track, &keys] {
                               const double angle = GetAngle(track, keys);
                               if (!IsDragging())
                                   baseTurns = std::trunc(angle / 360);
                               return angle - 360 * baseTurns;
                           },
                           [this, &track, &keys](double degrees) { SetAngle(track, keys, baseTurns * 360 + degrees); }})
    {
    }

private:
    double baseTurns = 0;
};

/// One of the three angles, in degrees, by which the editor shows a 3D attitude. A new angle turns the attitude by
/// the difference about its axis: of the key at the current frame (a new key there while the array has keys), or of
/// the array's own attitude.
class CValuerQuaternion : public CValuerTrackWnd {
public:
    CValuerQuaternion(CTrackWnd& window, CTrack& track, CKeyArrayRotation& keys, Axis axis)
        : CValuerTrackWnd(window, &track, kValuerOrientationX + static_cast<int>(axis),
                          GetKeyComponentRange(track, keys, 1 + static_cast<int>(axis)),
                          {[&track, &keys, axis] { return Angle(GetShown(track, keys), axis); },
                           [&track, &keys, axis](double value) { Turn(track, keys, axis, value); }})
    {
    }

private:
    static QUATERNION GetShown(CTrack& track, const CKeyArrayRotation& keys)
    {
        return keys.HasKeys() ? keys.GetRotation3dAt(track.GetTimeline().GetFrame(&keys)).orientation
                              : keys.orientation;
    }

    static double Angle(const QUATERNION& q, Axis axis)
    {
        const VECTOR3 angles = QuaternionToEuler(q);
        return axis == Axis::X ? angles.x : axis == Axis::Y ? angles.y : angles.z;
    }

    static void Turn(CTrack& track, CKeyArrayRotation& keys, Axis axis, double value)
    {
        value = std::fmod(value, 360.0);
        if (value < 0)
            value += 360;
        const QUATERNION shown = GetShown(track, keys);
        const float change = static_cast<float>(value - Angle(shown, axis));
        if (change == 0)
            return;
        if (!keys.HasKeys()) {
            keys.SetQuaternion(RotateAroundAxis(keys.orientation, change, axis));
            return;
        }
        const KeyIndices indices = keys.FindKeyIndices(track.GetTimeline().GetFrame(&keys));
        CKey* key = indices.at >= 0 ? &keys.GetKey(indices.at) : nullptr;
        auto* angle = dynamic_cast<CKeyAngle*>(key ? key : &track.AddKeyAtCurrentTime(keys));
        if (!angle)
            return;
        if (indices.at < 0)
            angle->SetQuaternion(shown);
        angle->SetQuaternion(RotateAroundAxis(angle->orientation, change, axis));
    }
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

bool CValuerTrackWnd::PassesChangeTo(const CValuerTrackWnd& other) const
{
    if (&other == this || other.id != id)
        return false;
    if (!keys || !other.keys)
        return !keys && !other.keys && other.track != track;
    if (other.keys->GetKind() != keys->GetKind() || other.component != component)
        return false;
    // A rotation passes its change on whatever the arrays hold; every other value only where both arrays have keys.
    const bool rotation = id == kValuerRotationTurns || id == kValuerRotationAngle ||
                          (id >= kValuerOrientationX && id <= kValuerOrientationZ);
    if (!rotation && (!keys->HasKeys() || !other.keys->HasKeys()))
        return false;
    // The generic values of masks, winds and the like also reach the arrays of their kind in their own track.
    return id == kValuerKey || other.track != track;
}

namespace {

/// The value of keys at the current frame: along the curves of a path, and without evaluating the track, whose state
/// is stored.
KeyVector GetShownValue(CTrack& track, CKeyArray& keys)
{
    const int frame = track.GetTimeline().GetFrame(&keys);
    TRACK_PATH_CACHE cache;
    if (auto* position = dynamic_cast<CKeyArrayPosition*>(&keys))
        return position->GetPointAt(frame, track.GetKeySpace(), cache);
    return keys.GetValueAt(frame);
}

/// The key at the current frame, or a new one there. A new key takes the value shown there, so that a component that
/// is not set next stays as the user saw it: a curve is sampled for its points, and passes them a hair away.
CKey& GetKeyToSet(CTrack& track, CKeyArray& keys)
{
    const KeyIndices indices = keys.FindKeyIndices(track.GetTimeline().GetFrame(&keys));
    if (indices.at >= 0)
        return keys.GetKey(indices.at);
    const KeyVector shown = GetShownValue(track, keys);
    CKey& key = track.AddKeyAtCurrentTime(keys);
    if (auto* point = dynamic_cast<CKeyPosition*>(&key)) {
        point->value.x = shown.x;
        point->value.y = shown.y;
        if (track.GetKeySpace().is3d)
            point->value.z = shown.z;
    }
    return key;
}

void SetComponentOfKey(CTrack& track, CKeyArray& keys, int component, double value)
{
    if (double* stored = ComponentOf(GetKeyToSet(track, keys), component))
        *stored = value;
}

}  // namespace

double GetKeyComponent(CTrack& track, CKeyArray& keys, int component)
{
    KeyVector value = UsesKeys(keys) ? GetShownValue(track, keys) : keys.value;
    return Component(value, component);
}

void SetKeyComponent(CTrack& track, CKeyArray& keys, int component, double value)
{
    if (UsesKeys(keys))
        SetComponentOfKey(track, keys, component, value);
    else
        Component(keys.value, component) = value;
}

namespace {

/// A component of the path that a track follows at the current frame, along its curves.
double GetPathComponent(CTrack& track, CKeyArrayPosition& path, int component)
{
    KeyVector value = path.HasKeys() ? GetShownValue(track, path) : path.value;
    return Component(value, component);
}

void SetPathComponent(CTrack& track, CKeyArrayPosition& path, int component, double value)
{
    if (path.HasKeys())
        SetComponentOfKey(track, path, component, value);
    else
        Component(path.value, component) = value;
}

}  // namespace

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

void SetTrackLength(CTrack& track, int holdMode, double wanted)
{
    const double start = track.offset;
    const double end = start + track.GetDuration();
    const double length = std::clamp(wanted, 0.0, std::max(0.0, end - start));
    switch (holdMode) {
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
}

std::unique_ptr<CValuerTrackWnd> MakeDurationValuer(CTrackWnd& window, CTrack& track)
{
    CTrackWnd* owner = &window;
    return MakeTimeValuer(
        window, track, kValuerDuration, [&track] { return track.outPoint - track.inPoint; },
        [&track, owner](double wanted) { SetTrackLength(track, owner->GetHoldMode(), wanted); }, ValueKind::TimeFrames,
        0);
}

namespace {

/// The times of a track's keys when a change of its stretch began. Each step of the change rescales from them, so
/// that a drag through a small stretch and back leaves the keys where they were.
struct StretchStart {
    std::optional<double> factor;
    double offset = 0, duration = 0, inPoint = 0, outPoint = 0;
    std::map<CKey*, std::pair<int, double>> times;

    void Take(CTrack& track)
    {
        factor = track.GetStretch() / 100;
        offset = track.offset;
        duration = track.GetDuration();
        inPoint = track.inPoint;
        outPoint = track.outPoint;
        for (CKeyArray* keys : track.GetPropertyTree().GetKeyArrays())
            for (int i = 0; i < keys->GetKeyCount(); ++i)
                times[&keys->GetKey(i)] = {keys->GetKey(i).frame, keys->GetKey(i).frameFraction};
    }

    void Restore(CTrack& track) const
    {
        track.offset = offset;
        track.inPoint = inPoint;
        track.outPoint = outPoint;
        for (CKeyArray* keys : track.GetPropertyTree().GetKeyArrays()) {
            for (int i = 0; i < keys->GetKeyCount(); ++i)
                if (const auto found = times.find(&keys->GetKey(i)); found != times.end())
                    std::tie(keys->GetKey(i).frame, keys->GetKey(i).frameFraction) = found->second;
            keys->SortByTime();
        }
    }
};

}  // namespace

/// Where the content begins after its duration changed: mode 2 keeps its end, mode 1 the current time where it was
/// within it, mode 0 its start.
double GetStretchedStart(const CTrack& track, int holdMode, double oldStart, double oldDuration)
{
    const double newDuration = track.GetDuration();
    if (holdMode == 2)
        return std::max(0.0, oldStart + oldDuration - newDuration);
    if (holdMode == 1) {
        const double t = track.GetTimeline().GetTime();
        const double start = oldStart <= t && t <= oldStart + oldDuration && oldDuration > 0
                                 ? t - newDuration * (t - oldStart) / oldDuration
                                 : oldStart + oldDuration / 2 - newDuration / 2;
        return std::max(0.0, start);
    }
    return oldStart;
}

std::unique_ptr<CValuerTrackWnd> MakeStretchValuer(CTrackWnd& window, CTrack& track)
{
    auto start = std::make_shared<StretchStart>();
    CTrackWnd* owner = &window;
    auto valuer = std::make_unique<CValuerTrackWnd>(
        window, &track, kValuerStretch, ValuerRange{ValueKind::Percent, -kStretchLimit, kStretchLimit, 1},
        ValueBinding{[&track] { return track.stretch; },
                     [&track, start, owner](double value) {
                         // Each step starts again from the track as the change found it.
                         if (!start->factor)
                             start->Take(track);
                         else
                             start->Restore(track);
                         const int hold = owner->GetHoldMode();
                         track.stretch = value;
                         track.offset = GetStretchedStart(track, hold, start->offset, start->duration);
                         const double factor = track.GetStretch() / 100;
                         if (factor == *start->factor)
                             return;
                         track.RetimeKeys(factor, *start->factor);
                         // The content's length follows the size of the stretch; its sign only says which way it plays.
                         SetTrackLength(track, hold,
                                        (start->outPoint - start->inPoint) * std::abs(factor / *start->factor));
                     }});
    QObject::connect(valuer.get(), &CValuer::ChangeEnded, [start] { *start = {}; });
    return valuer;
}

std::vector<std::unique_ptr<CValuerTrackWnd>> MakeKeyValuers(CTrackWnd& window, CTrack& track, CKeyArray& keys)
{
    std::vector<std::unique_ptr<CValuerTrackWnd>> valuers;
    const ValuerRange place = kKeyPlaceRange;
    const bool layer = IsLayerKind(track);
    // The x and y of a material's layers, which may read as per cent; their depth never does.
    const ValuerRange flat{window.ShowsPlacesInPercent() ? ValueKind::Percent : ValueKind::OneDecimal, -kPlaceLimit,
                           kPlaceLimit, 1};
    switch (keys.GetKind()) {
    case KeyKind::Position: {
        if (&keys == track.GetPathKeys()) {
            // The path that the track follows is set on its keys whatever its mode, and shows no layer's offset.
            auto& path = static_cast<CKeyArrayPosition&>(keys);
            const CParticleSystemLib* emitter = window.GetDocument().GetSelectedEmitter();
            const int count = track.Is3d() && emitter && emitter->Is3d(false) ? 3 : 2;
            for (int i = 0; i < count; ++i)
                valuers.push_back(std::make_unique<CValuerTrackWnd>(
                    window, &track, kValuerPathX + i, place,
                    ValueBinding{[&track, &path, i] { return GetPathComponent(track, path, i); },
                                 [&track, &path, i](double value) { SetPathComponent(track, path, i, value); }}));
            break;
        }
        valuers.push_back(MakePart(window, track, keys, kValuerPositionX, 0, flat));
        valuers.push_back(MakePart(window, track, keys, kValuerPositionY, 1, flat));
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
        valuers.push_back(MakePart(window, track, keys, kValuerAnchorX, 0, flat));
        valuers.push_back(MakePart(window, track, keys, kValuerAnchorY, 1, flat));
        if (track.GetType() == TrackType::Camera)
            valuers.push_back(MakePart(window, track, keys, kValuerAnchorZ, 2, place));
        break;
    case KeyKind::Scale: {
        const ValuerRange percent = GetKeyComponentRange(track, keys, 0);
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
        const bool otherWay = TurnsTheOtherWay(track);
        // Shown with the other sign, the values drag the other way.
        const auto dragged = [&](int component) {
            ValuerRange range = GetKeyComponentRange(track, keys, component);
            range.step *= otherWay ? -1 : 1;
            return range;
        };
        valuers.push_back(std::make_unique<CValuerRotationNumber>(window, track, keys, dragged(0)));
        valuers.push_back(std::make_unique<CValuerRotationAngle>(window, track, keys, dragged(1)));
        if (otherWay)
            for (const auto& valuer : valuers)
                valuer->getDisplayDelta = [](double value, bool fromText) { return fromText ? 2 * value : -2 * value; };
        if (track.Is3d()) {
            // In 3D the angle only counts the turns; the attitude has three angles of its own.
            auto& rotation = static_cast<CKeyArrayRotation&>(keys);
            valuers.resize(1);
            for (const Axis axis : {Axis::X, Axis::Y, Axis::Z})
                valuers.push_back(std::make_unique<CValuerQuaternion>(window, track, rotation, axis));
        }
        break;
    }
    case KeyKind::Opacity: {
        valuers.push_back(MakePart(window, track, keys, kValuerOpacity, 0, GetKeyComponentRange(track, keys, 0)));
        break;
    }
    case KeyKind::WindStrength:
        valuers.push_back(MakePart(window, track, keys, kValuerKey, 0, {ValueKind::OneDecimal, -1000, 1000, 1}));
        break;
    case KeyKind::MaskOpacity:
    case KeyKind::MaskExpansion:
        valuers.push_back(MakePart(window, track, keys, kValuerKey, 0, {ValueKind::OneDecimal, 0, 100, 1}));
        break;
    case KeyKind::MaskShape:
        // An outline has no numbers to show: its cell opens the mask shape dialog.
        break;
    case KeyKind::WindDirection:
        valuers.push_back(std::make_unique<CValuerRotationNumber>(window, track, keys,
                                                                  GetKeyComponentRange(track, keys, 0), kValuerKey));
        valuers.push_back(std::make_unique<CValuerRotationAngle>(window, track, keys,
                                                                 GetKeyComponentRange(track, keys, 1), kValuerKey));
        break;
    case KeyKind::MaskFeather: {
        // While its proportions are kept, either component takes the other along.
        auto& feather = static_cast<CKeyArrayProportional&>(keys);
        for (int i = 0; i < 2; ++i)
            valuers.push_back(std::make_unique<CValuerTrackWnd>(
                window, &track, kValuerKey, ValuerRange{ValueKind::OneDecimal, 0, 1000, 1},
                ValueBinding{[&track, &keys, i] { return GetKeyComponent(track, keys, i); },
                             [&track, &feather, i](double value) {
                                 SetKeyComponent(track, feather, i, value);
                                 if (!feather.IsProportionLocked())
                                     return;
                                 if (i == 0)
                                     SetKeyComponent(track, feather, 1, value / feather.ratioXY);
                                 else
                                     SetKeyComponent(track, feather, 0, value * feather.ratioXY);
                             }}));
        break;
    }
    default:
        valuers.push_back(MakePart(window, track, keys, kValuerKey, 0, place));
        valuers.push_back(MakePart(window, track, keys, kValuerKey, 1, place));
        break;
    }
    for (std::size_t i = 0; i < valuers.size(); ++i) {
        // A change that is about to add a key stops playback first, as every new key does.
        QObject::connect(valuers[i].get(), &CValuer::ChangeBegan, &window, [&window, &track, &keys] {
            if (UsesKeys(keys) && keys.FindKeyIndices(track.GetTimeline().GetFrame(&keys)).at < 0)
                window.SetPlaying(false);
        });
        valuers[i]->getFps = [&track] { return track.GetTimeline().GetProperties().framesPerSecond; };
        valuers[i]->BindKeys(keys, static_cast<int>(i));
    }
    return valuers;
}

}  // namespace Zuverida
