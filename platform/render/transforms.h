#pragma once

// The matrices of a scene: left-handed, for row vectors, with depth from 0 to 1. In a product the left one acts first.

#include "engine/base/math.h"

#include <QPointF>
#include <QRect>

#include <optional>

namespace Zuverida::Gpu {

MATRIX4 Translation(const VECTOR3& offset);
MATRIX4 Scaling(const VECTOR3& factors);
/// `fieldOfView` is the vertical one, in radians.
MATRIX4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);
MATRIX4 Orthographic(float width, float height, float nearPlane, float farPlane);

/// The pixel at which `point` is drawn; nothing when it lies behind the eye.
std::optional<QPointF> Project(const VECTOR3& point, const MATRIX4& worldViewProjection, const QRect& viewport);

}  // namespace Zuverida::Gpu
