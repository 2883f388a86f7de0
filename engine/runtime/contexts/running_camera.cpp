#include "engine/runtime/contexts/running_camera.h"

#include "engine/base/degrees.h"
#include "engine/base/numbers.h"
#include "engine/base/scoped_value.h"
#include "engine/model/items/camera_item.h"

namespace Zuverida {

CDoruvCamera::CDoruvCamera(std::shared_ptr<CCamera> camera, std::int32_t fileIdentity)
    : item(std::move(camera)), file(fileIdentity)
{
    int rate = item->timelineRate;
    double length = item->playLength;
    const ScopedValue shownTime(item->timeline.currentTime, 0);
    item->timeline.SetDefaultsFromSettings(rate, length, item->videoOffset);
}

CameraState CDoruvCamera::GetState(double seconds) const
{
    const CTimeline& timeline = item->timeline;
    const std::int64_t frameCount = std::max(timeline.GetLastFrame(), 0) + std::int64_t{1};
    // A camera's keys are those of any track under other names: the anchor is its target, the scale its angle of view,
    // the rotation its roll and the opacity its zoom.
    const TRACK_STATE& keys =
        item->GetTrack(true).Evaluate(static_cast<int>(timeline.TimeToFrame(seconds) % frameCount));

    const VECTOR3 direction = (keys.anchor - keys.position).ToVector3();
    const MATRIX4 roll =
        MatrixFromQuaternion(QuaternionFromAxisAngle(direction.Normalized(), DegreesAsFloat(keys.angle)));
    const double shape = static_cast<double>(item->viewportWidth) / std::max(item->viewportHeight, 1);
    return {.position = keys.position.ToVector3(),
            .direction = direction,
            .up = {roll.m[0][1], roll.m[1][1], roll.m[2][1]},
            .fieldOfView = static_cast<float>(keys.scale.x) * DEG_TO_RAD,
            .aspect = static_cast<float>(shape * keys.opacity * 0.01),
            .nearDistance = item->nearDistance,
            .farDistance = item->farDistance,
            .viewportWidth = item->viewportWidth,
            .viewportHeight = item->viewportHeight};
}

int CBridgeCamera::FindByIdentity(std::int32_t fileIdentity, int itemId) const
{
    return FindIf([&](const CDoruvCamera& camera) {
        return camera.GetFileIdentity() == fileIdentity && camera.GetItem().GetId() == itemId;
    });
}

}  // namespace Zuverida
