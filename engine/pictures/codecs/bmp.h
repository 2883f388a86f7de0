#pragma once

#include "engine/base/bytes.h"
#include "engine/pictures/image.h"

#include <optional>

namespace Zuverida {

/// An uncompressed BMP file with the plain 40-byte information header and no colour table, whose rows run from the
/// bottom up, each padded to four bytes. At 32 bits the fourth byte of a pixel is its alpha. None for a depth other
/// than 24 or 32, or for an empty picture.
std::optional<Bytes> EncodeBitmapFile(const DORUV_IMAGE& image, std::uint16_t bitsPerPixel);

/// The same file around rows that are in its order and padding already: `rows` holds `height` rows of
/// `BitmapStride(width, bitsPerPixel)` bytes.
Bytes WrapBitmapRows(int width, int height, std::uint16_t bitsPerPixel, ByteView rows);

/// The bytes of one stored row.
std::size_t BitmapStride(int width, std::uint16_t bitsPerPixel);

}  // namespace Zuverida
