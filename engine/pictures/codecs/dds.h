#pragma once

#include "engine/base/bytes.h"
#include "engine/pictures/image.h"

#include <optional>

namespace Zuverida {

/// Whether the bytes begin like a DDS file.
bool IsDds(ByteView file);

/// The first surface of an uncompressed, DXT1, DXT3 or DXT5 file. It has an alpha channel only when it needs one.
std::optional<DORUV_IMAGE> DecodeDds(ByteView file);

/// An uncompressed DDS file of one level, with 24 or 32 bits per pixel.
Bytes EncodeDds(const DORUV_IMAGE& image);

}  // namespace Zuverida
