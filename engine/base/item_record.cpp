#include "engine/base/item_record.h"

#include "engine/base/archive.h"

namespace Zuverida {

void ItemRecord::Serialize(Archive& archive)
{
    // Older records begin with the class record word, which is never this marker.
    constexpr std::int32_t kMarker = -1;

    const std::int32_t first = archive.Exchange(kMarker);
    if (first == kMarker) {
        archive.Exchange<std::int32_t>(0);
        archive.Transfer(pictureScheme, identifier, classRecordWord);
    } else {
        pictureScheme = 0;
        identifier = 0;
        classRecordWord = first;
    }
    archive.Transfer(name, expanded);
}

}  // namespace Zuverida
