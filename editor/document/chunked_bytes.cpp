#include "editor/document/chunked_bytes.h"

#include <algorithm>
#include <cstring>

namespace Zuverida {
namespace {

constexpr std::size_t kChunkSize = 32 * 1024;

bool HoldsAt(ByteView bytes, bool atEnd, const Bytes& chunk)
{
    return chunk.size() <= bytes.size() &&
           std::memcmp((atEnd ? bytes.last(chunk.size()) : bytes).data(), chunk.data(), chunk.size()) == 0;
}

}  // namespace

ChunkedBytes::ChunkedBytes(ByteView bytes, const ChunkedBytes& earlier)
{
    auto changed = earlier.chunks.begin(), sameAgain = earlier.chunks.end();
    while (changed != sameAgain && HoldsAt(bytes, false, **changed))
        bytes = bytes.subspan((*changed++)->size());
    while (changed != sameAgain && HoldsAt(bytes, true, *sameAgain[-1]))
        bytes = bytes.first(bytes.size() - (*--sameAgain)->size());

    chunks.assign(earlier.chunks.begin(), changed);
    while (!bytes.empty()) {
        const ByteView chunk = bytes.first(std::min(bytes.size(), kChunkSize));
        chunks.push_back(ShareBytes({chunk.begin(), chunk.end()}));
        bytes = bytes.subspan(chunk.size());
    }
    chunks.insert(chunks.end(), sameAgain, earlier.chunks.end());
}

Bytes ChunkedBytes::Join() const
{
    Bytes bytes;
    for (const SharedBytes& chunk : chunks)
        bytes.insert(bytes.end(), chunk->begin(), chunk->end());
    return bytes;
}

std::size_t ChunkedBytes::CountOwnBytes(const ChunkedBytes& other) const
{
    std::size_t count = 0;
    for (const SharedBytes& chunk : chunks)
        if (std::ranges::find(other.chunks, chunk) == other.chunks.end())
            count += chunk->size();
    return count;
}

}  // namespace Zuverida
