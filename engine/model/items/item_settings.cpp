#include "engine/model/items/item_settings.h"

#include "engine/base/archive.h"

namespace Zuverida {

void ItemPoint::Serialize(Archive& archive)
{
    archive.Transfer(x, y);
}

void ItemRectangle::Serialize(Archive& archive)
{
    archive.Transfer(left, top, right, bottom);
}

void BackgroundRect::Serialize(Archive& archive)
{
    archive.Transfer(width, height, centreX, centreY);
}

void ViewFactors::Serialize(Archive& archive)
{
    archive.Transfer(zoom, scrollX, scrollY);
}

void TAIL_PREVIEW::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.Transfer(randomMovement, delay, position1, position2, loop);
}

void BBOX_SETTINGS::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.TransferEnum(loop, Loop::Last);
    archive.Transfer(duration, randomness, symmetry, repeats, renderStep, x1, x2, y1, y2, z1, z2, growth);
}

}  // namespace Zuverida
