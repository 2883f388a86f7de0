#include "engine/curves/keys/key_clipboard.h"

#include "engine/base/archive.h"

namespace Zuverida {

void KeyRow::SetVector(std::size_t first, const KeyVector& vector)
{
    columns[first] = vector.x;
    columns[first + 1] = vector.y;
    columns[first + 2] = vector.z;
}

void KeyRow::Serialize(Archive& archive)
{
    archive.Transfer(columns, frame);
}

void KEY_CLIPBOARD::SetValue(const KeyVector& newValue, const QUATERNION& newOrientation)
{
    hasValue = true;
    value = newValue;
    orientation = newOrientation;
}

void KEY_CLIPBOARD::Serialize(Archive& archive)
{
    archive.TransferEnum(kind, KeyKind::MaskExpansion, KeyKind::None);
    const int count = archive.Exchange(static_cast<int>(rows.size()));
    archive.Exchange(count);  // the rows filled
    archive.Transfer(hasValue, value, orientation);
    archive.TransferElements(rows, count);
}

}  // namespace Zuverida
