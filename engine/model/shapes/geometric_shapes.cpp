#include "engine/model/shapes/geometric_shapes.h"

#include "engine/base/archive.h"

#include <algorithm>

namespace Zuverida {

void CEmiterTypePointLib::SerializeSettings(Archive&, int form)
{
    constexpr float kFirstFormBias = 250.0f;
    if (form == 0)
        sizeCurve.RaiseValues(kBias - kFirstFormBias);
}

void CEmiterTypeLineLib::SerializeSettings(Archive& archive, int form)
{
    if (form != 0)
        archive.Transfer(pivotPercent);
}

void CEmiterTypeCircleLib::SerializeSettings(Archive& archive, int)
{
    archive.Transfer(inward, outward);
}

void CEmiterTypeElipseLib::SerializeSettings(Archive& archive, int form)
{
    CEmiterTypeCircleLib::SerializeSettings(archive, form);
    archive.Transfer(perimeter);
}

void CEmiterTypeRectangleLib::SerializeSettings(Archive& archive, int form)
{
    CEmiterTypeElipseLib::SerializeSettings(archive, form);
    if (form != 0) {
        for (int* cells : {&cellsX, &cellsY, &cellsZ})
            archive.TransferClamped(*cells, 0, kMaxCells);
    }
}

}  // namespace Zuverida
