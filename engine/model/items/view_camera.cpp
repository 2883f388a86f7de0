#include "engine/model/items/view_camera.h"

#include "engine/base/archive.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr float kMaxElevation = static_cast<float>(PI_D / 2 + 0.01);
constexpr float kFlatDistance = 1600;

}  // namespace

void Camera::AddYaw(float angle)
{
    elevation = std::clamp(elevation + angle, -kMaxElevation, kMaxElevation);
}

void Camera::SetDistanceFromScale(float scale)
{
    const float wanted = kDefaultDistance / scale;
    distance = distance == 0 ? wanted : std::copysign(wanted, distance);
}

float Camera::GetScale() const
{
    return std::abs(kDefaultDistance / distance);
}

float Camera::GetDistanceAtZoom(float zoom)
{
    return zoom > 0 ? std::abs(kDefaultDistance / zoom) : 0;
}

VECTOR3 Camera::GetEyePosition(int viewportHeight) const
{
    if (flatMode)
        return {0, 0, kFlatDistance};
    const double reach = distance * (static_cast<double>(viewportHeight) / kReferenceHeight);
    const double level = std::cos(double{elevation}) * reach;
    return {static_cast<float>(std::cos(double{azimuth}) * level),
            static_cast<float>(std::sin(double{elevation}) * reach),
            static_cast<float>(std::sin(double{azimuth}) * level)};
}

MATRIX4 Camera::BuildViewMatrix(const VECTOR3& target, int viewportHeight) const
{
    VECTOR3 eye = target + GetEyePosition(viewportHeight);
    if (flatMode)
        eye.z = -eye.z;
    return BuildLookAtMatrix(eye, target, {0, 1, 0});
}

void Camera::Serialize(Archive& archive)
{
    archive.Transfer(distance, elevation, azimuth);
}

MATRIX4 BuildLookAtMatrix(const VECTOR3& eye, const VECTOR3& target, const VECTOR3& up)
{
    const VECTOR3 z = (target - eye).Normalized();
    const VECTOR3 x = Cross(up, z).Normalized();
    const VECTOR3 y = Cross(z, x).Normalized();
    return {
        {{x.x, y.x, z.x, 0}, {x.y, y.y, z.y, 0}, {x.z, y.z, z.z, 0}, {-Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1}}};
}

}  // namespace Zuverida
