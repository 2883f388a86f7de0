#include "engine/model/items/camera_item.h"

#include "engine/base/archive.h"
#include "engine/tracks/track_kinds.h"

namespace Zuverida {
namespace {

constexpr double kDefaultViewAngle = 27;

}  // namespace

CCamera::CCamera()
{
    for (const bool side3d : {false, true})
        SetTrack(side3d, std::make_shared<CTrackCamera>(timeline, side3d));

    CPropertyTransform& keys = GetTrack(true).GetTransform();
    keys.position.value = KeyVector::From(Camera().GetEyePosition(Camera::kReferenceHeight));
    keys.scale.value.x = kDefaultViewAngle;
}

void CCamera::Serialize(Archive& archive)
{
    SerializeCommon(archive);
    archive.Version(0);
    archive.Transfer(setting, nearDistance, farDistance, sizeFromBackground, viewportWidth, viewportHeight);
}

}  // namespace Zuverida
