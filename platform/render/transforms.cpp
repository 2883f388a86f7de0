#include "platform/render/transforms.h"

namespace Zuverida::Gpu {

MATRIX4 Translation(const VECTOR3& offset)
{
    return MatrixFromBasis(offset, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
}

MATRIX4 Scaling(const VECTOR3& factors)
{
    return MatrixFromBasis({}, {0, 0, factors.z}, {factors.x, 0, 0}, {0, factors.y, 0});
}

MATRIX4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    const float scale = 1 / std::tan(fieldOfView / 2), depth = farPlane / (farPlane - nearPlane);
    return {{{scale / aspect, 0, 0, 0}, {0, scale, 0, 0}, {0, 0, depth, 1}, {0, 0, -nearPlane * depth, 0}}};
}

MATRIX4 Orthographic(float width, float height, float nearPlane, float farPlane)
{
    return Translation({0, 0, -nearPlane}) * Scaling({2 / width, 2 / height, 1 / (farPlane - nearPlane)});
}

std::optional<QPointF> Project(const VECTOR3& point, const MATRIX4& worldViewProjection, const QRect& viewport)
{
    const MATRIX4 moved = Translation(point) * worldViewProjection;
    const auto [x, y, z, w] = moved.m[3];
    if (!(w > 0))
        return std::nullopt;
    return QPointF(viewport.x() + (1 + x / w) * viewport.width() / 2.0,
                   viewport.y() + (1 - y / w) * viewport.height() / 2.0);
}

}  // namespace Zuverida::Gpu
