#pragma once

#include "engine/base/bytes.h"

namespace Zuverida {

/// Whether the bytes are a PNG file with a chunk that claims more bytes than the file has left.
/// stb_image up to 2.27 reserves room for such a chunk before it reads it, up to 2 GB for one wild length word.
bool HasOverlongPngChunk(ByteView file);

}  // namespace Zuverida
