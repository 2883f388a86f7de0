#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Zuverida {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// Stored content (a picture, a model). It never changes, so copies of its owner share it. Null means none.
using SharedBytes = std::shared_ptr<const Bytes>;

inline SharedBytes ShareBytes(Bytes bytes)
{
    return bytes.empty() ? nullptr : std::make_shared<const Bytes>(std::move(bytes));
}

inline ByteView ViewOf(const SharedBytes& bytes)
{
    return bytes ? ByteView(*bytes) : ByteView();
}

}  // namespace Zuverida
