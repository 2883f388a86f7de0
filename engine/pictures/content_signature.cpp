#include "engine/pictures/content_signature.h"

#include "engine/base/archive.h"

#include <numeric>

namespace Zuverida {
namespace {

/// Adds `width` bytes, subtracts the next `width`, and so on.
std::uint32_t AlternatingSum(ByteView bytes, std::size_t width)
{
    std::uint32_t sum = 0;
    bool adding = true;
    for (std::size_t start = 0; start < bytes.size(); start += width, adding = !adding) {
        const ByteView run = bytes.subspan(start, std::min(width, bytes.size() - start));
        const std::uint32_t runSum = std::accumulate(run.begin(), run.end(), 0u);
        sum += adding ? runSum : 0u - runSum;
    }
    return sum;
}

}  // namespace

FRAME_COUNTS FRAME_COUNTS::Compute(std::span<const std::uint8_t> bytes)
{
    FRAME_COUNTS signature;
    signature.values[0] = static_cast<std::uint32_t>(bytes.size());
    signature.values[1] = std::accumulate(bytes.begin(), bytes.end(), 0u);
    for (std::size_t width = 1; width + 1 < signature.values.size(); ++width)
        signature.values[width + 1] = AlternatingSum(bytes, width);
    return signature;
}

std::int32_t FRAME_COUNTS::GetRemaining() const
{
    return static_cast<std::int32_t>(values[0] - std::accumulate(values.begin() + 1, values.end(), 0u));
}

void FRAME_COUNTS::Serialize(Archive& archive)
{
    constexpr std::size_t kWordSize = sizeof(std::uint32_t);
    const std::size_t ourSums = values.size() - 1;
    const std::size_t storedSums = archive.TransferCount(ourSums, kWordSize);
    archive.Transfer(values);
    if (storedSums > ourSums)
        archive.Skip(static_cast<std::int64_t>((storedSums - ourSums) * kWordSize));
}

}  // namespace Zuverida
