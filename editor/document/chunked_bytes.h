#pragma once

#include "engine/base/bytes.h"

namespace Zuverida {

/// An immutable run of bytes that shares its unchanged start and end with an earlier one. A history of small edits
/// to a large document thus takes little more memory than the document. Copies are cheap.
class ChunkedBytes {
public:
    ChunkedBytes() = default;
    ChunkedBytes(ByteView bytes, const ChunkedBytes& earlier);

    Bytes Join() const;
    /// How many of the bytes are not shared with `other`.
    std::size_t CountOwnBytes(const ChunkedBytes& other) const;

    bool operator==(const ChunkedBytes& other) const { return chunks == other.chunks || Join() == other.Join(); }

private:
    std::vector<SharedBytes> chunks;
};

}  // namespace Zuverida
