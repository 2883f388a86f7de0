#include "engine/model/items/physics_items.h"

#include "engine/base/archive.h"

namespace Zuverida {

CWind::CWind()
{
    for (const bool side3d : {false, true}) {
        auto track = std::make_shared<CTrackWind>(timeline, side3d);
        track->wind = this;
        SetTrack(side3d, std::move(track));
    }
}

void CWind::Serialize(Archive& archive)
{
    SerializeCommon(archive);
    archive.Version(0);
    archive.Transfer(is3d);
}

CObstacle::CObstacle()
{
    for (const bool side3d : {false, true}) {
        auto track = std::make_shared<CTrackObstacle>(timeline, side3d);
        track->obstacle = this;
        track->shape = this;
        SetTrack(side3d, std::move(track));
    }
}

void CObstacle::Serialize(Archive& archive)
{
    SerializeCommon(archive);
    archive.Version(0);
    archive.TransferEnum(shape, Shape::Last);
    archive.Transfer(is3d, setting);

    // The tracks were read before the shape was known.
    if (archive.IsLoading()) {
        for (CTrack* track : {&GetTrack(false), &GetTrack(true)})
            track->GetTransform().scale.componentCount = track->GetScaleComponentCount();
    }
}

}  // namespace Zuverida
