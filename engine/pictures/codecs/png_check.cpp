#include "engine/pictures/codecs/png_check.h"

#include <algorithm>
#include <array>

namespace Zuverida {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
/// The length word, the type and, after the data, the check sum.
constexpr std::size_t kLengthSize = 4, kTypeSize = 4, kCheckSize = 4;

std::uint32_t BigEndianAt(ByteView file, std::size_t position)
{
    return std::uint32_t{file[position]} << 24 | std::uint32_t{file[position + 1]} << 16 |
           std::uint32_t{file[position + 2]} << 8 | file[position + 3];
}

}  // namespace

bool HasOverlongPngChunk(ByteView file)
{
    if (file.size() < kSignature.size() || !std::ranges::equal(file.first(kSignature.size()), kSignature))
        return false;

    constexpr std::uint32_t kEnd = 'I' << 24 | 'E' << 16 | 'N' << 8 | 'D';
    std::size_t position = kSignature.size();
    // A file that ends without its last chunk is the decoder's to refuse.
    while (file.size() - position >= kLengthSize + kTypeSize) {
        const std::size_t length = BigEndianAt(file, position);
        const std::uint32_t type = BigEndianAt(file, position + kLengthSize);
        position += kLengthSize + kTypeSize;
        if (length > file.size() - position)
            return true;
        if (type == kEnd)
            break;
        position += std::min(length + kCheckSize, file.size() - position);
    }
    return false;
}

}  // namespace Zuverida
