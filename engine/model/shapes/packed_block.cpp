#include "engine/model/shapes/packed_block.h"

#include "engine/base/archive.h"

#include <zlib.h>

namespace Zuverida {

namespace {

/// The best that deflate can do, which bounds what a small block may make us allocate.
constexpr std::size_t kMaxPackingRatio = 1032;

}  // namespace

void WritePackedBlock(Archive& archive, ByteView bytes)
{
    uLongf size = compressBound(bytes.size());
    Bytes packed(size);
    if (compress(packed.data(), &size, bytes.data(), bytes.size()) != Z_OK)
        archive.Fail("cannot pack pixels");
    packed.resize(size);
    archive.TransferList(packed);
}

Bytes ReadPackedBlock(Archive& archive, std::size_t size)
{
    Bytes packed;
    archive.TransferList(packed);
    archive.Require(size / kMaxPackingRatio < packed.size(), "packed pixels are too short");

    Bytes bytes(size);
    uLongf unpacked = size;
    const int result = uncompress(bytes.data(), &unpacked, packed.data(), packed.size());
    archive.Require(result == Z_OK && unpacked == size, "packed pixels are damaged");
    return bytes;
}

Bytes ReadRawBlock(Archive& archive, std::size_t size)
{
    Bytes bytes;
    archive.TransferElements(bytes, static_cast<std::int64_t>(size));
    return bytes;
}

}  // namespace Zuverida
