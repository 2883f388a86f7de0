#include "library/core/bodies/keys.h"

#include "engine/model/emitter/particle_type.h"
#include "engine/tracks/timeline.h"
#include "library/core/host_values.h"

namespace Zuverida {
namespace {

constexpr int kFewestPathKeys = 2;

/// Translates between a host's records and keys that run on an emitter's track.
class KeyRecords {
public:
    explicit KeyRecords(const CDoruvEmitter& emitter) : track(*emitter.GetTrack()) {}

    DORUV_KEY Describe(const CKey& key) const
    {
        DORUV_KEY record{.time = static_cast<float>(track.GetTimeline().FrameToTime(key.frame) * 1000)};
        if (const auto* position = dynamic_cast<const CKeyPosition*>(&key)) {
            record.position = ToHost(position->value.ToVector3());
            record.inHandle = ToHost(position->inHandle.ToVector3());
            record.outHandle = ToHost(position->outHandle.ToVector3());
        } else if (const auto* scale = dynamic_cast<const CKeyScale*>(&key)) {
            record.scale = static_cast<float>(scale->value.x);
        } else if (const auto* rotation = dynamic_cast<const CKeyRotation*>(&key)) {
            record.turns = rotation->GetTurnCount();
            record.orientation =
                ToHost(track.Is3d() ? rotation->orientation : FromPlaneAngle(rotation->GetAngleInTurn()));
        } else if (const auto* opacity = dynamic_cast<const CKeyOpacity*>(&key)) {
            record.opacity = static_cast<float>(opacity->opacity);
        }
        return record;
    }

    /// False, and no change, for a value that is not finite.
    bool SetValue(CKey& key, const DORUV_KEY& record) const
    {
        switch (key.GetKind()) {
        case KeyKind::Position:
            return SetPosition(static_cast<CKeyPosition&>(key), record);
        case KeyKind::Rotation:
            return SetRotation(static_cast<CKeyRotation&>(key), record);
        case KeyKind::Scale:
            if (std::isfinite(record.scale))
                static_cast<CKeyScale&>(key).value = {record.scale, record.scale, record.scale};
            return std::isfinite(record.scale);
        case KeyKind::Opacity:
            if (std::isfinite(record.opacity))
                static_cast<CKeyOpacity&>(key).opacity = record.opacity;
            return std::isfinite(record.opacity);
        default:
            return false;
        }
    }

    /// Likewise.
    bool Add(CKeyArray& keys, const DORUV_KEY& record) const
    {
        std::unique_ptr<CKey> key = keys.CreateKey();
        if (!std::isfinite(record.time) || !SetValue(*key, record))
            return false;
        key->SetFrame(FindFrame(record.time));
        keys.AddKey(std::move(key));
        return true;
    }

private:
    /// The time that `Describe` gives a frame may have been rounded down to a float, and must still lead back to it.
    int FindFrame(float milliseconds) const
    {
        const float highest = std::nextafter(milliseconds, std::numeric_limits<float>::max());
        return track.GetTimeline().TimeToFrame(highest / 1000.0);
    }

    static bool SetPosition(CKeyPosition& key, const DORUV_KEY& record)
    {
        const std::optional position = ReadVector(&record.position);
        const std::optional inHandle = ReadVector(&record.inHandle);
        const std::optional outHandle = ReadVector(&record.outHandle);
        if (!position || !inHandle || !outHandle)
            return false;
        key.value = KeyVector::From(*position);
        key.inHandle = KeyVector::From(*inHandle);
        key.outHandle = KeyVector::From(*outHandle);
        return true;
    }

    bool SetRotation(CKeyRotation& key, const DORUV_KEY& record) const
    {
        const std::optional orientation = ReadRotation(&record.orientation);
        if (!orientation)
            return false;
        key.orientation = *orientation;
        key.angle = record.turns * 360.0 + (track.Is3d() ? 0 : ToPlaneAngle(*orientation));
        return true;
    }

    const CTrack& track;
};

/// Null for a bad type.
CKeyArray* FindKeys(const CDoruvEmitter& emitter, int type)
{
    CPropertyTransform& transform = emitter.GetTrack()->GetTransform();
    CKeyArray* const byType[] = {&transform.position, &transform.scale, &transform.rotation, &transform.opacity};
    return type >= 0 && type < std::ssize(byType) ? byType[type] : nullptr;
}

/// Null for a bad type or index.
CKey* FindKey(const CDoruvEmitter& emitter, int type, int index)
{
    CKeyArray* keys = FindKeys(emitter, type);
    return keys && index >= 0 && index < keys->GetKeyCount() ? &keys->GetKey(index) : nullptr;
}

}  // namespace

std::optional<int> GetKeyCount(const CDoruvEmitter& emitter, int type)
{
    const CKeyArray* keys = FindKeys(emitter, type);
    return keys ? std::optional(keys->GetKeyCount()) : std::nullopt;
}

int GetKey(const CDoruvEmitter& emitter, int type, int index, DORUV_KEY* key)
{
    const CKey* found = FindKey(emitter, type, index);
    return found ? WriteResult(key, KeyRecords(emitter).Describe(*found)) : kError;
}

int SetKey(CDoruvEmitter& emitter, int type, int index, const DORUV_KEY* key)
{
    CKey* found = FindKey(emitter, type, index);
    return ToResult(found && key && KeyRecords(emitter).SetValue(*found, *key));
}

int CreateKey(CDoruvEmitter& emitter, int type, const DORUV_KEY* key)
{
    CKeyArray* keys = FindKeys(emitter, type);
    return ToResult(keys && key && KeyRecords(emitter).Add(*keys, *key));
}

int DeleteKey(CDoruvEmitter& emitter, int type, int index)
{
    if (!FindKey(emitter, type, index))
        return kError;
    FindKeys(emitter, type)->DeleteKey(index);
    return kSuccess;
}

int GetPathLength(const CDimension& dimension)
{
    const CKeyArrayPosition* path = dimension.GetType().pathKeys.get();
    return path ? path->GetKeyCount() : kError;
}

int GetPath(const CDimension& dimension, DORUV_KEY* keys)
{
    CKeyArrayPosition* path = dimension.GetType().pathKeys.get();
    if (!path || !keys)
        return kError;
    const KeyRecords records(dimension.GetEmitter());
    path->ForEachKey([&](const CKey& key) { *keys++ = records.Describe(key); });
    return kSuccess;
}

int SetPath(CDimension& dimension, int count, const DORUV_KEY* keys)
{
    CKeyArrayPosition* path = dimension.GetType().pathKeys.get();
    if (!path || !keys || count < kFewestPathKeys)
        return kError;

    CKeyArrayPosition replacement = *path;
    replacement.DeleteKeys();
    const KeyRecords records(dimension.GetEmitter());
    for (const DORUV_KEY& key : std::span(keys, count)) {
        if (!records.Add(replacement, key))
            return kError;
    }
    *path = std::move(replacement);
    return kSuccess;
}

}  // namespace Zuverida
