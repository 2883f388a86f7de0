#pragma once

#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/view_basis.h"

namespace Zuverida {

/// Where a particle's picture lies in the scene: its middle and the directions of its right and its top.
struct QuadPlacement {
    VECTOR3 origin;
    VECTOR3 right{1, 0, 0};
    VECTOR3 up{0, 1, 0};

    VECTOR3 At(VECTOR2 offset) const { return origin + right * offset.x + up * offset.y; }
};

// A zero cross product in these is nudged at random, which takes one draw.

/// The quad's normal is `axis`.
QuadPlacement BuildQuadAroundAxis(const VECTOR3& position, const VECTOR3& axis);
/// The quad's height runs along `axis`.
QuadPlacement BuildQuadAlongAxis(const VECTOR3& position, const VECTOR3& axis);
/// The same, with its width at right angles to `normal`.
QuadPlacement BuildQuadAlongAxisUp(const VECTOR3& position, const VECTOR3& axis, const VECTOR3& normal);
/// The quad's height runs along `up`, about which it turns towards `target`.
QuadPlacement BuildQuadFacingPoint(const VECTOR3& position, const VECTOR3& up, const VECTOR3& target);

/// Lays the particles of one type into the scene as its orientation frame says. Make one for a pass over the
/// particles, after `PrepareOrientationFrames`, and drop it afterwards.
class QuadPlacer {
public:
    explicit QuadPlacer(const CDimension& dimension);

    /// Whether the type belongs to a flat emitter, whose whole plane is turned into a 3D scene.
    bool TurnsPlane() const { return frame.rotation != QuadRotation::None; }
    /// Whether `Place` gives every particle the same axes and leaves its position as it is.
    bool IsUniform() const;

    /// @param position the particle's as its view has it. With `TurnsPlane`, a point (dx, dy) from there in the
    ///        emitter's plane lies at `At({dx, dy})` of the result.
    QuadPlacement Place(int particle, const VECTOR3& position);

private:
    QuadPlacement PlaceInPlane(int particle, const VECTOR3& position) const;
    QuadPlacement PlaceInTurnedPlane(int particle, const VECTOR3& position);
    QUATERNION GetPlaneRotation(int particle) const;
    VECTOR3 GetPlaneOffset(int particle) const;

    const CDimension& dimension;
    const OrientationFrame& frame;
    const VIEW_BASIS& view;
    MatrixCache rotation;
};

}  // namespace Zuverida
