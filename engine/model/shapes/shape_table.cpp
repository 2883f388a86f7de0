#include "engine/model/shapes/shape_table.h"

#include "engine/base/archive.h"

namespace Zuverida {

const CEmiterTypeLib& CEmiterLib::GetShape(ShapeKind kind) const
{
    const std::array<const CEmiterTypeLib*, kShapeKindCount> shapes{&point,     &line,  &circle, &ellipse, &square,
                                                                    &rectangle, &image, &text,   &model};
    return *shapes[static_cast<std::size_t>(kind)];
}

void CEmiterLib::SelectShape(ShapeKind kind)
{
    if (kind == current)
        return;
    CreateShapes();
    current = kind;
}

void CEmiterLib::CreateShapes()
{
    *this = CEmiterLib();
}

void CEmiterLib::Serialize(Archive& archive)
{
    if (archive.IsLoading() && !archive.context.light)
        CreateShapes();

    archive.Exchange<std::int32_t>(0);
    archive.TransferEnum(current, ShapeKind::Last);
    const std::size_t count = archive.TransferCount(kShapeKindCount);
    for (std::size_t index = 0; index < count; ++index) {
        auto kind = static_cast<ShapeKind>(index);
        archive.TransferEnum(kind, ShapeKind::Last);
        GetShape(kind).Serialize(archive);
    }
}

}  // namespace Zuverida
