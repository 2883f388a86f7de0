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
        archive.Transfer(reserved, scaled, width);
    } else {
        reserved = 0;
        scaled = true;
        width = second;
    }
    archive.Transfer(height, firstColour, secondColour);
}

bool BACKGROUND_SETTINGS::operator==(const BACKGROUND_SETTINGS& other) const
{
    return enabled == other.enabled && scaled == other.scaled && width == other.width && height == other.height &&
           firstColour == other.firstColour && secondColour == other.secondColour;
}

}  // namespace Zuverida
