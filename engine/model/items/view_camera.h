#pragma once

#include "engine/base/math.h"

namespace Zuverida {

class Archive;

/// The orbit from which an item is seen when no camera item drives the view. Angles are radians.
struct Camera {
    static constexpr float kDefaultDistance = -840.0f;
    /// The viewport height at which the eye is exactly `distance` away. Pass it to leave the distance unscaled, as a
    /// view must while a preview camera exists.
    static constexpr int kReferenceHeight = 403;

    float elevation = static_cast<float>(-PI_D / 6);
    float azimuth = static_cast<float>(PI_D / 4);
    float distance = kDefaultDistance;
    bool flatMode = false;  ///< looks straight at the plane of a 2D effect; not stored

    void Reset() { *this = {}; }
    /// Raises the eye, to just past either pole at most.
    void AddYaw(float angle);
    /// Turns the eye about the vertical axis.
    void AddPitch(float angle) { azimuth -= angle; }
    void AddDistance(float delta) { distance += delta; }
    /// Zooms to `scale` without crossing to the other side of the target.
    void SetDistanceFromScale(float scale);
    float GetScale() const;
    /// How far the eye stands from the target at a zoom of the view; 0 for a zoom that is not above 0.
    static float GetDistanceAtZoom(float zoom);

    /// The eye's offset from the target.
    VECTOR3 GetEyePosition(int viewportHeight) const;
    MATRIX4 BuildViewMatrix(const VECTOR3& target, int viewportHeight) const;

    void Serialize(Archive& archive);
    bool operator==(const Camera&) const = default;
};

/// The left-handed view matrix, for row vectors.
MATRIX4 BuildLookAtMatrix(const VECTOR3& eye, const VECTOR3& target, const VECTOR3& up);

}  // namespace Zuverida
