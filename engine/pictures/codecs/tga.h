#pragma once

#include "engine/base/bytes.h"
#include "engine/pictures/image.h"

#include <optional>

namespace Zuverida {

/// An uncompressed true-colour TGA file, bottom row first; none when a side does not fit its 16-bit field.
std::optional<Bytes> EncodeTga(const DORUV_IMAGE& image);

}  // namespace Zuverida
