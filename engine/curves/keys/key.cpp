#include "engine/curves/keys/key.h"

#include "engine/base/archive.h"
#include "engine/curves/keys/key_clipboard.h"

namespace Zuverida {
namespace {

constexpr double kNewHandleLength = 30;

// Where the parts of a key start in its row.
constexpr std::size_t kValueColumn = 0;
constexpr std::size_t kInHandleColumn = 3;
constexpr std::size_t kOutHandleColumn = 6;
constexpr std::size_t kOrientationColumn = 3;
constexpr std::size_t kOrientationWColumn = 6;

}  // namespace

void CKey::SetFrame(int newFrame)
{
    frame = newFrame;
    frameFraction = 0;
}

void CKey::Serialize(Archive& archive)
{
    archive.Transfer(reserved, frame, frameFraction, selected);
}

void CKey::StoreToColumns(KEY_CLIPBOARD& clip) const
{
    KeyRow& row = clip.rows.emplace_back();
    row.frame = frame;
    StoreRow(row);
}

void CKey::LoadFromColumns(const KEY_CLIPBOARD& clip, std::size_t row)
{
    SetFrame(TruncateToInt(clip.rows[row].frame));
    LoadRow(clip.rows[row]);
}

void CKeyVector::Serialize(Archive& archive)
{
    CKey::Serialize(archive);
    archive.Transfer(value);
}

void CKeyVector::SetValue(const KEY_CLIPBOARD& clip)
{
    value = clip.value;
}

void CKeyVector::StoreRow(KeyRow& row) const
{
    row.SetVector(kValueColumn, value);
}

void CKeyVector::LoadRow(const KeyRow& row)
{
    value = row.GetVector(kValueColumn);
}

void CKeyAngle::Serialize(Archive& archive)
{
    CKey::Serialize(archive);
    archive.Transfer(angle, orientation);
}

void CKeyAngle::SetValue(const KEY_CLIPBOARD& clip)
{
    angle = clip.value.x;
    orientation = clip.orientation;
}

void CKeyAngle::StoreRow(KeyRow& row) const
{
    row.SetVector(kValueColumn, {static_cast<double>(GetTurnCount()), GetAngleInTurn(), 0});
    row.SetVector(kOrientationColumn, {orientation.x, orientation.y, orientation.z});
    row.columns[kOrientationWColumn] = orientation.w;
}

void CKeyAngle::LoadRow(const KeyRow& row)
{
    const KeyVector turnsAndAngle = row.GetVector(kValueColumn);
    angle = TruncateToInt(turnsAndAngle.x) * 360.0 + turnsAndAngle.y;
    const VECTOR3 axis = row.GetVector(kOrientationColumn).ToVector3();
    orientation = {axis.x, axis.y, axis.z, static_cast<float>(row.columns[kOrientationWColumn])};
}

CKeyPosition::CKeyPosition(float handleScale)
{
    const double length = kNewHandleLength / handleScale;
    inHandle = {length, length, 0};
    outHandle = {-length, -length, 0};
}

void CKeyPosition::Serialize(Archive& archive)
{
    CKeyVector::Serialize(archive);
    archive.Transfer(inHandle, outHandle, viewFlag);
}

void CKeyPosition::StoreRow(KeyRow& row) const
{
    CKeyVector::StoreRow(row);
    row.SetVector(kInHandleColumn, inHandle);
    row.SetVector(kOutHandleColumn, outHandle);
}

void CKeyPosition::LoadRow(const KeyRow& row)
{
    CKeyVector::LoadRow(row);
    inHandle = row.GetVector(kInHandleColumn);
    outHandle = row.GetVector(kOutHandleColumn);
}

void CKeyOpacity::Set(double newOpacity, double newColour)
{
    opacity = newOpacity;
    colour = TruncateToInt(newColour) & kColourMask;
}

void CKeyOpacity::Serialize(Archive& archive)
{
    CKey::Serialize(archive);
    archive.Transfer(opacity, colour);
}

void CKeyOpacity::SetValue(const KEY_CLIPBOARD& clip)
{
    Set(clip.value.x, clip.value.y);
}

void CKeyOpacity::StoreRow(KeyRow& row) const
{
    row.SetVector(kValueColumn, GetValue());
}

void CKeyOpacity::LoadRow(const KeyRow& row)
{
    const KeyVector value = row.GetVector(kValueColumn);
    Set(value.x, value.y);
}

}  // namespace Zuverida
