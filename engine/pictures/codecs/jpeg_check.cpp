#include "engine/pictures/codecs/jpeg_check.h"

namespace Zuverida {
namespace {

constexpr std::size_t kMarkerPrefix = 0xFF;
constexpr std::size_t kHuffmanTables = 0xC4, kFirstRestart = 0xD0, kStartOfImage = 0xD8, kEndOfImage = 0xD9;

/// Like the decoder, reads zeros past the end.
std::size_t ByteAt(ByteView file, std::size_t position)
{
    return position < file.size() ? file[position] : 0;
}

/// The others are stuffing, padding and markers that stand alone.
bool BeginsSegment(std::size_t marker)
{
    return marker != 0 && marker != kMarkerPrefix && (marker < kFirstRestart || marker > kStartOfImage);
}

bool HasOversizedTable(ByteView file, std::size_t position, std::size_t end)
{
    constexpr std::size_t kCodeLengths = 16;
    constexpr std::size_t kMaxCodes = 256;
    while (position < end) {
        std::size_t codes = 0;
        for (std::size_t length = 1; length <= kCodeLengths; ++length)
            codes += ByteAt(file, position + length);
        if (codes > kMaxCodes)
            return true;
        position += 1 + kCodeLengths + codes;
    }
    return false;
}

}  // namespace

bool HasOversizedJpegTable(ByteView file)
{
    if (ByteAt(file, 0) != kMarkerPrefix || ByteAt(file, 1) < kStartOfImage)
        return false;

    for (std::size_t position = 0; position < file.size();) {
        const std::size_t marker = ByteAt(file, position + 1);
        if (file[position] != kMarkerPrefix || !BeginsSegment(marker)) {
            ++position;
            continue;
        }
        if (marker == kEndOfImage)
            break;
        const std::size_t end = position + 2 + (ByteAt(file, position + 2) << 8 | ByteAt(file, position + 3));
        if (marker == kHuffmanTables && HasOversizedTable(file, position + 4, end))
            return true;
        position = end;
    }
    return false;
}

}  // namespace Zuverida
