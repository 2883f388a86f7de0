#include "engine/base/background_settings.h"

#include "engine/base/archive.h"

namespace Zuverida {

void BACKGROUND_SETTINGS::Serialize(Archive& archive)
{
    // Older records have the width in this place.
    constexpr std::int32_t kMarker = 1789352;

    archive.Transfer(enabled);
    const std::int32_t second = archive.Exchange(kMarker);
    if (second == kMarker) {
        archive.Version(0);
        archive.Transfer(scaled, width);
    } else {
        scaled = true;
        width = second;
    }
    archive.Transfer(height, firstColour, secondColour);
}

}  // namespace Zuverida
