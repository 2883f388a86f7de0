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
    archive.Transfer(reserved, randomMovement, delay, position1, position2, loop);
}

bool TAIL_PREVIEW::operator==(const TAIL_PREVIEW& other) const
{
    return randomMovement == other.randomMovement && delay == other.delay && position1 == other.position1 &&
           position2 == other.position2 && loop == other.loop;
}

void BBOX_SETTINGS::Serialize(Archive& archive)
{
    archive.Transfer(reserved);
    archive.TransferEnum(loop, Loop::Last);
    archive.Transfer(duration, randomness, symmetry, repeats, renderStep, x1, x2, y1, y2, z1, z2, growth);
}

bool BBOX_SETTINGS::operator==(const BBOX_SETTINGS& other) const
{
    return loop == other.loop && duration == other.duration && randomness == other.randomness &&
           symmetry == other.symmetry && repeats == other.repeats && renderStep == other.renderStep && x1 == other.x1 &&
           x2 == other.x2 && y1 == other.y1 && y2 == other.y2 && z1 == other.z1 && z2 == other.z2 &&
           growth == other.growth;
}

}  // namespace Zuverida
