#pragma once

#include "engine/curves/keys/key_value.h"

#include <memory>

namespace Zuverida {

struct KEY_CLIPBOARD;
struct KeyRow;

/// The value of one animated quantity at one whole frame. Keys belong to a `CKeyArray`.
class CKey {
public:
    virtual ~CKey() = default;

    /// Prefer `SetFrame`, and sort the array afterwards.
    int frame = 0;
    /// What stretching left over: the exact time is `frame` plus this.
    double frameFraction = 0;
    bool selected = false;

    void SetFrame(int newFrame);

    virtual KeyKind GetKind() const = 0;
    virtual std::unique_ptr<CKey> Clone() const = 0;
    virtual void Serialize(Archive& archive);

    /// The components that are interpolated: a vector, (angle, 0, 0) or (opacity, colour, 0).
    virtual KeyVector GetValue() const { return {}; }
    /// Takes the record's own value, not one of its rows.
    virtual void SetValue(const KEY_CLIPBOARD&) {}

    /// Appends this key as a row.
    void StoreToColumns(KEY_CLIPBOARD& clip) const;
    void LoadFromColumns(const KEY_CLIPBOARD& clip, std::size_t row);

protected:
    CKey() = default;
    CKey(const CKey&) = default;
    CKey& operator=(const CKey&) = default;

    virtual void StoreRow(KeyRow&) const {}
    virtual void LoadRow(const KeyRow&) {}

private:
    int reserved = 0;
};

/// Completes a key class with its kind and its copy.
template <typename Self, KeyKind kind, typename Base>
class KeyOfKind : public Base {
public:
    static constexpr KeyKind kKind = kind;

    KeyKind GetKind() const final { return kind; }
    std::unique_ptr<CKey> Clone() const final { return std::make_unique<Self>(static_cast<const Self&>(*this)); }
};

/// A key of up to three plain components.
class CKeyVector : public CKey {
public:
    KeyVector value;

    void Serialize(Archive& archive) override;
    KeyVector GetValue() const override { return value; }
    void SetValue(const KEY_CLIPBOARD& clip) override;

protected:
    void StoreRow(KeyRow& row) const override;
    void LoadRow(const KeyRow& row) override;
};

/// A key of a rotation. In 2D the angle is all of it; in 3D the angle only counts the whole turns.
/// Its row is: whole turns, angle within the turn, 0, then the orientation.
class CKeyAngle : public CKey {
public:
    /// Degrees, whole turns included.
    double angle = 0;
    QUATERNION orientation;

    int GetTurnCount() const { return Zuverida::GetTurnCount(angle); }
    double GetAngleInTurn() const { return Zuverida::GetAngleInTurn(angle); }
    void SetTurnCount(int turns) { angle = turns * 360.0 + GetAngleInTurn(); }
    void SetAngleInTurn(double degrees) { angle = GetTurnCount() * 360.0 + degrees; }
    /// Snaps to the identity.
    void SetQuaternion(const QUATERNION& q) { orientation = SnapQuaternionToIdentity(q); }

    void Serialize(Archive& archive) override;
    KeyVector GetValue() const override { return {angle, 0, 0}; }
    void SetValue(const KEY_CLIPBOARD& clip) override;

protected:
    void StoreRow(KeyRow& row) const override;
    void LoadRow(const KeyRow& row) override;
};

class CKeyAnchor final : public KeyOfKind<CKeyAnchor, KeyKind::Anchor, CKeyVector> {};
/// In per cent.
class CKeyScale final : public KeyOfKind<CKeyScale, KeyKind::Scale, CKeyVector> {};
class CKeyRotation final : public KeyOfKind<CKeyRotation, KeyKind::Rotation, CKeyAngle> {};
class CKeyWindStrength final : public KeyOfKind<CKeyWindStrength, KeyKind::WindStrength, CKeyVector> {};
class CKeyWindDirection final : public KeyOfKind<CKeyWindDirection, KeyKind::WindDirection, CKeyAngle> {};

/// A point of a path. Its row is: the point, the in handle, the out handle.
class CKeyPosition final : public KeyOfKind<CKeyPosition, KeyKind::Position, CKeyVector> {
public:
    /// The handles start 30 scene units long on x and y.
    explicit CKeyPosition(float handleScale = 1);

    /// Toward the previous and the next key: relative to `value`, and divided by the track's handle scale.
    KeyVector inHandle;
    KeyVector outHandle;
    /// The flag of the key's point in the path that the editor draws.
    bool viewFlag = false;

    void Serialize(Archive& archive) override;

private:
    void StoreRow(KeyRow& row) const override;
    void LoadRow(const KeyRow& row) override;
};

class CKeyOpacity final : public KeyOfKind<CKeyOpacity, KeyKind::Opacity, CKey> {
public:
    static constexpr int kColourMask = 0xFFFFFF;

    /// Per cent.
    double opacity = 100;
    /// 0xRRGGBB; the top byte means nothing.
    int colour = kColourMask;

    void Set(double newOpacity, double newColour);

    void Serialize(Archive& archive) override;
    KeyVector GetValue() const override { return {opacity, static_cast<double>(colour & kColourMask), 0}; }
    void SetValue(const KEY_CLIPBOARD& clip) override;

private:
    void StoreRow(KeyRow& row) const override;
    void LoadRow(const KeyRow& row) override;
};

}  // namespace Zuverida
