#include "engine/curves/keys/key_array_kinds.h"

#include "engine/base/archive.h"
#include "engine/curves/keys/bezier_split.h"
#include "engine/curves/keys/key_clipboard.h"
#include "engine/curves/keys/path_cache.h"
#include "engine/curves/keys/rotation_blend.h"

#include <algorithm>

namespace Zuverida {
namespace {

// The oldest record of proportions starts with the x / y ratio itself; later ones put a marker in its place.
constexpr double kMarkerWithComponentCount = -231678.0;
constexpr double kMarkerWithBothRatios = -231679.0;

CBezierPoint ToBezierPoint(const CKeyPosition& key)
{
    CBezierPoint point;
    point.SetPosition3d(key.value.ToVector3());
    point.SetInHandle3d(key.inHandle.ToVector3());
    point.SetOutHandle3d(key.outHandle.ToVector3());
    return point;
}

/// Puts `key` on the curve between its neighbours, where the track passes at the key's frame. The track runs along the
/// curve at constant speed, so the curve is split where that share of its length lies, not at that share of its
/// parameter: each half then takes as long as before, and the motion stays as it was.
void SplitSegment(CKeyPosition& before, CKeyPosition& key, CKeyPosition& after, const KeySpace& space)
{
    const auto fraction = static_cast<float>(KeysAround<CKey>{&before, &after}.GetFraction(key.frame));
    const float t = TRACK_PATH_CACHE().GetParameter(before, after, fraction, space);
    CBezierPoint a = ToBezierPoint(before);
    CBezierPoint b = ToBezierPoint(after);
    const auto split = space.is3d ? BezierInterpolateKeys3d : BezierInterpolateKeys;
    const CBezierPoint point = split(t, a, b, space.handleScale);

    before.outHandle = KeyVector::From(a.OutHandle3d());
    after.inHandle = KeyVector::From(b.InHandle3d());
    key.value = KeyVector::From(point.Position3d());
    key.inHandle = KeyVector::From(point.InHandle3d());
    key.outHandle = KeyVector::From(point.OutHandle3d());
}

}  // namespace

KeyVector CKeyArrayPosition::GetPointAt(int frame, const KeySpace& space, TRACK_PATH_CACHE& cache) const
{
    const auto around = FindKeysAround(frame);
    if (!around.second)
        return around.first ? around.first->value : value;
    if (curved)
        return cache.GetPoint(*around.first, *around.second, static_cast<float>(around.GetFraction(frame)), space);
    KeyVector point = GetValueAt(frame);
    if (!space.is3d)
        point.z = 0;
    return point;
}

bool CKeyArrayPosition::HasSamePath(const CKeyArrayPosition& other) const
{
    if (curved != other.curved || GetKeyCount() != other.GetKeyCount())
        return false;
    for (int i = 0; i < GetKeyCount(); ++i) {
        const CKeyPosition& a = GetKey(i);
        const CKeyPosition& b = other.GetKey(i);
        if (a.frame != b.frame || a.value != b.value || a.inHandle != b.inHandle || a.outHandle != b.outHandle)
            return false;
    }
    return true;
}

int CKeyArrayPosition::GetFrameAtParameter(int index, double parameter, const KeySpace& space) const
{
    const CKeyPosition& from = GetKey(index);
    const CKeyPosition& to = GetKey(index + 1);
    const double share =
        curved ? TRACK_PATH_CACHE().GetLengthShare(from, to, static_cast<float>(parameter), space) : parameter;
    return from.frame + TruncateToInt((to.frame - from.frame) * share);
}

void CKeyArrayPosition::ScaleHandles(float factor)
{
    ForEachKey([&](CKeyPosition& key) {
        key.inHandle *= factor;
        key.outHandle *= factor;
    });
}

void CKeyArrayPosition::MoveBy(const KeyVector& offset)
{
    if (!HasKeys())
        value += offset;
    ForEachKey([&](CKeyPosition& key) { key.value += offset; });
}

std::unique_ptr<CKey> CKeyArrayPosition::CreateKeyAt(int frame, const KeySpace& space) const
{
    auto key = std::make_unique<CKeyPosition>(space.handleScale);
    key->value = GetValueAt(frame);
    return key;
}

CKey& CKeyArrayPosition::AddKeyAt(int frame, const KeySpace& space)
{
    CKey& key = CKeyArray::AddKeyAt(frame, space);
    const int index = IndexOf(&key);
    if (curved && index > 0 && index + 1 < GetKeyCount())
        SplitSegment(GetKey(index - 1), GetKey(index), GetKey(index + 1), space);
    return key;
}

std::string_view CKeyArrayPosition::GetCaption() const
{
    return isPath ? "KPath" : CKeyArray::GetCaption();
}

void CKeyArrayPosition::Serialize(Archive& archive)
{
    CKeyArray::Serialize(archive);
    archive.Transfer(curved);
}

void CKeyArrayProportional::UpdateKeyRatio(const KeyVector& current)
{
    if (componentCount < 2)
        return;
    const auto nonZero = [](double component) { return component == 0 ? 1e-8 : component; };
    ratioXY = nonZero(current.x) / nonZero(current.y);
    ratioXZ = componentCount > 2 ? nonZero(current.x) / nonZero(current.z) : 1;
}

void CKeyArrayProportional::Serialize(Archive& archive)
{
    CKeyArray::Serialize(archive);
    const double marker = archive.Exchange(kMarkerWithComponentCount);
    if (marker == kMarkerWithComponentCount)
        componentCount = std::clamp(archive.Exchange(componentCount), 1, 3);
    if (marker == kMarkerWithComponentCount || marker == kMarkerWithBothRatios) {
        archive.Exchange(0);  // reserved
        archive.Transfer(ratioXY, ratioXZ);
    } else {
        ratioXY = marker;
        ratioXZ = 1;
    }
    archive.Transfer(emitterFlagA, emitterFlagB);
}

KeyRotation3d CKeyArrayRotation::GetRotation3dAt(int frame) const
{
    const auto around = FindKeysAround(frame);
    if (!around.first)
        return {orientation, GetTurnCount() * 360.0};
    if (!around.second)
        return {around.first->orientation, around.first->GetTurnCount() * 360.0};
    return BlendRotationKeys(*around.first, *around.second, around.GetFraction(frame));
}

std::unique_ptr<CKey> CKeyArrayRotation::CreateKeyAt(int frame, const KeySpace& space) const
{
    if (!space.is3d)
        return CKeyArray::CreateKeyAt(frame, space);
    const KeyRotation3d rotation = GetRotation3dAt(frame);
    auto key = std::make_unique<CKeyRotation>();
    key->SetTurnCount(Zuverida::GetTurnCount(rotation.angle));
    key->SetQuaternion(rotation.orientation);
    return key;
}

void CKeyArrayRotation::StoreValue(KEY_CLIPBOARD& clip) const
{
    clip.SetValue(value, orientation);
}

void CKeyArrayRotation::LoadValue(const KEY_CLIPBOARD& clip)
{
    value = clip.value;
    SetQuaternion(clip.orientation);
}

void CKeyArrayRotation::Serialize(Archive& archive)
{
    CKeyArray::Serialize(archive);
    archive.Transfer(orientation, reservedOrientation);
}

int CKeyArrayOpacity::GetColourAt(int frame) const
{
    const auto [first, second] = FindKeysAround(frame);
    if (!second)
        return (first ? first->colour : TruncateToInt(value.y)) & CKeyOpacity::kColourMask;

    const double firstFrame = first->frame;
    int colour = 0;
    for (const int shift : {0, 8, 16}) {
        const int from = first->colour >> shift & 0xFF;
        const int to = second->colour >> shift & 0xFF;
        colour |= TruncateToInt((to - from) / (second->frame - firstFrame) * (frame - firstFrame) + from) << shift;
    }
    return colour;
}

std::unique_ptr<CKey> CKeyArrayOpacity::CreateKeyAt(int frame, const KeySpace&) const
{
    auto key = std::make_unique<CKeyOpacity>();
    key->opacity = GetValueAt(frame).x;
    key->colour = -1;  // every bit: white however many bits a reader takes
    return key;
}

KeyVector CKeyArrayWindDirection::GetValueAt(int frame) const
{
    return HasKeys() ? CKeyArray::GetValueAt(frame) : KeyVector{value.x * 360 + value.y, 0, 0};
}

}  // namespace Zuverida
