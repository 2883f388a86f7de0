#include "engine/runtime/state/view_basis.h"

#include "engine/base/axes.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

/// How far before an emitter the eye of a parallel view stands.
constexpr float kParallelEyeDistance = 1000;

/// A view straight up or down has no right axis, so it is tilted a little.
VECTOR3 TiltFromVertical(VECTOR3 direction)
{
    if (direction.x != 0 || direction.z != 0)
        return direction;
    direction.z = -0.001f;
    if (std::abs(direction.y) == 1)
        direction.y *= 0.999f;
    return direction.Normalized();
}

}  // namespace

void SetView(VIEW_BASIS& view, const VECTOR3& eye, const VECTOR3& direction)
{
    view.storedEye = eye;
    view.storedDirection = direction;
    view.eye = ConvertAxes(eye);
    if (direction.LengthSquared() == 0)
        return;
    view.direction = TiltFromVertical(ConvertAxes(direction).Normalized());
    view.right.SetDirectionSafe({0, 1, 0}, view.direction);
    view.up.SetDirectionSafe(view.direction, view.right);
}

void SetGlobalView(VIEW_BASIS& view, const VECTOR3& eye, const VECTOR3& direction, ViewMode mode)
{
    if (eye != view.storedEye || direction != view.storedDirection)
        SetView(view, eye, direction);
    else if (mode == view.mode)
        return;
    view.mode = mode;
    view.changeCount = static_cast<int>(view.changeCount + 1u);
}

VIEW_BASIS GetDefaultView()
{
    VIEW_BASIS view;
    SetGlobalView(view, {0, 0, -kParallelEyeDistance}, {0, 0, 1}, ViewMode::Parallel);
    return view;
}

void UpdateViewBasis(CDoruvEmitter& emitter)
{
    CDoruvEmitter& top = emitter.GetTopEmitter();
    const VIEW_BASIS& global = top.GetEnvironment().view;
    top.viewBasis = global;

    const VECTOR3 position = ConvertAxesBack(top.placement.position);
    if (global.mode == ViewMode::Perspective) {
        SetView(top.viewBasis, global.storedEye, position - global.storedEye);
    } else if (global.mode == ViewMode::Parallel) {
        const VECTOR3 direction = global.storedDirection.Normalized();
        SetView(top.viewBasis, position - direction * kParallelEyeDistance, direction);
    }
}

}  // namespace Zuverida
