#pragma once

#include "engine/curves/keys/key_array.h"

namespace Zuverida {

class TRACK_PATH_CACHE;

class CKeyArrayAnchor final : public KeyArrayOf<CKeyArrayAnchor, CKeyAnchor> {};

/// The position of a track, or the path that particles and beams follow.
class CKeyArrayPosition final : public KeyArrayOf<CKeyArrayPosition, CKeyPosition> {
public:
    /// The motion follows Bezier curves, not straight lines.
    bool curved = true;
    /// A particle type's path, which only changes the caption. Not stored.
    bool isPath = false;

    /// The place at a frame, at constant speed along curves. Between keys in 2D its z is 0.
    KeyVector GetPointAt(int frame, const KeySpace& space, TRACK_PATH_CACHE& cache) const;
    /// Whether both pass the same points at the same frames along the same curves. Cheap enough for every step.
    bool HasSamePath(const CKeyArrayPosition& other) const;
    /// The frame at which the path passes the point at `parameter` (0 to 1) of the curve from key `index` to the
    /// next, truncated; there `AddKeyAt` puts a key on that point.
    int GetFrameAtParameter(int index, double parameter, const KeySpace& space) const;

    void ScaleHandles(float factor);
    /// Moves every key, or the array's own value when it has none.
    void MoveBy(const KeyVector& offset);

    /// A key added between two others leaves the shape of a curved path, and the motion along it, as they were: it
    /// lies on the curve where the path passes at its frame, up to the sampling of `GetPointAt`.
    CKey& AddKeyAt(int frame, const KeySpace& space) override;
    std::string_view GetCaption() const override;
    void Serialize(Archive& archive) override;

private:
    std::unique_ptr<CKey> CreateKeyAt(int frame, const KeySpace& space) const override;
};

/// An array whose components can be locked in proportion while they are edited.
class CKeyArrayProportional : public CKeyArray {
public:
    /// How many components are edited, 1 to 3.
    int componentCount = 1;
    /// x / y and x / z while locked; 0 while not.
    double ratioXY = 1, ratioXZ = 1;
    /// The two switches in the scale row of an emitter track.
    bool emitterFlagA = true, emitterFlagB = true;

    bool IsProportionLocked() const { return ratioXY != 0; }
    /// Locks the proportions of `current`. Needs at least two components.
    void UpdateKeyRatio(const KeyVector& current);
    void UnlockProportion() { ratioXY = ratioXZ = 0; }

    void Serialize(Archive& archive) override;

protected:
    using CKeyArray::CKeyArray;
};

class CKeyArrayScale final : public KeyArrayOf<CKeyArrayScale, CKeyScale, CKeyArrayProportional> {};

/// A 3D rotation. The quaternion is all of the attitude; the angle, in degrees, counts the turns made.
struct KeyRotation3d {
    QUATERNION orientation;
    double angle = 0;
};

/// While there are no keys, `value.x` is the angle and `orientation` the attitude.
class CKeyArrayRotation final : public KeyArrayOf<CKeyArrayRotation, CKeyRotation> {
public:
    QUATERNION orientation;

    int GetTurnCount() const { return Zuverida::GetTurnCount(value.x); }
    double GetAngleInTurn() const { return Zuverida::GetAngleInTurn(value.x); }
    void SetTurnCount(int turns) { value.x = turns * 360.0 + GetAngleInTurn(); }
    void SetAngleInTurn(double degrees) { value.x = GetTurnCount() * 360.0 + degrees; }
    /// Snaps to the identity.
    void SetQuaternion(const QUATERNION& q) { orientation = SnapQuaternionToIdentity(q); }

    /// Spherical between keys, with as many extra spins as their turn counts differ.
    KeyRotation3d GetRotation3dAt(int frame) const;

    void Serialize(Archive& archive) override;

private:
    std::unique_ptr<CKey> CreateKeyAt(int frame, const KeySpace& space) const override;
    void StoreValue(KEY_CLIPBOARD& clip) const override;
    void LoadValue(const KEY_CLIPBOARD& clip) override;

    QUATERNION reservedOrientation;
};

/// While there are no keys, `value.x` is the opacity and `value.y` the colour.
class CKeyArrayOpacity final : public KeyArrayOf<CKeyArrayOpacity, CKeyOpacity> {
public:
    /// 0xRRGGBB, each channel interpolated by itself.
    int GetColourAt(int frame) const;

private:
    std::unique_ptr<CKey> CreateKeyAt(int frame, const KeySpace& space) const override;
};

class CKeyArrayWindStrength final : public KeyArrayOf<CKeyArrayWindStrength, CKeyWindStrength> {};

/// Its own value is whole turns in x and the angle within the turn in y; its keys hold the whole angle.
class CKeyArrayWindDirection final : public KeyArrayOf<CKeyArrayWindDirection, CKeyWindDirection> {
public:
    /// The whole angle, in x.
    KeyVector GetValueAt(int frame) const override;
};

}  // namespace Zuverida
