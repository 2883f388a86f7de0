#pragma once

#include "engine/base/bytes.h"
#include "engine/pictures/image.h"

#include <optional>

namespace Zuverida {

/// Decodes a PNG, JPEG, BMP or TGA file.
std::optional<DORUV_IMAGE> DecodeWithStb(ByteView file);

// The encoders take their own copy, whose channels they reorder.
std::optional<Bytes> EncodePng(DORUV_IMAGE image);
std::optional<Bytes> EncodeJpeg(DORUV_IMAGE image);
std::optional<Bytes> EncodeBmp(DORUV_IMAGE image);

}  // namespace Zuverida
