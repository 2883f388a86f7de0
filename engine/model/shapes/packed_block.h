#pragma once

#include "engine/base/bytes.h"

namespace Zuverida {

class Archive;

// A packed block is a 32-bit size followed by a zlib stream.

void WritePackedBlock(Archive& archive, ByteView bytes);
/// Refuses a block that does not unpack to exactly `size` bytes.
Bytes ReadPackedBlock(Archive& archive, std::size_t size);
/// Reads `size` bytes as they stand.
Bytes ReadRawBlock(Archive& archive, std::size_t size);

}  // namespace Zuverida
