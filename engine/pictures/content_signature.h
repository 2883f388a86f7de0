#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Zuverida {

class Archive;

/// A cheap signature of a block of bytes: its length, the sum of its bytes, and eight alternating sums.
///
/// Equal blocks have equal signatures, but the reverse does not hold, so compare the bytes where both are at hand.
/// Signatures are stored in effect files, where they outlive pictures whose bytes were left out.
struct FRAME_COUNTS {
    std::array<std::uint32_t, 10> values{};

    static FRAME_COUNTS Compute(std::span<const std::uint8_t> bytes);

    void Clear() { values = {}; }
    /// The signature folded into one word, which identifies a picture or a name.
    std::int32_t GetRemaining() const;
    void Serialize(Archive& archive);

    bool operator==(const FRAME_COUNTS&) const = default;
};

}  // namespace Zuverida
