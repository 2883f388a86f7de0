#pragma once

#include "engine/base/bytes.h"

namespace Zuverida {

/// Whether the bytes are a JPEG file with a Huffman table of more than 256 codes.
/// stb_image up to 2.27 writes past its arrays on such a table, so it must never see one.
bool HasOversizedJpegTable(ByteView file);

}  // namespace Zuverida
