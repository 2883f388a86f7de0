#include "editor/document/chunked_bytes.h"

#include "engine/base/random.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(ChunkedBytes, SmallEditsOfALargeRunCostLittle)
{
    Bytes bytes(2'000'000);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(RandomInt(0, 255));
    ChunkedBytes earlier(bytes, {});

    for (const std::size_t place : {0, 700'001, 700'005, 1'999'990}) {
        for (const int growth : {0, 9, -5}) {
            const auto at = bytes.begin() + place;
            ++*at;
            growth >= 0 ? bytes.insert(at, growth, 1) : bytes.erase(at, at - growth);

            const ChunkedBytes later(bytes, earlier);
            ASSERT_TRUE(later.Join() == bytes) << place << ' ' << growth;
            EXPECT_LT(later.CountOwnBytes(earlier), 100'000u);
            EXPECT_FALSE(later == earlier);
            EXPECT_TRUE(later == ChunkedBytes(bytes, {}));
            earlier = later;
        }
    }
    EXPECT_TRUE(ChunkedBytes({}, earlier).Join().empty());
}

}  // namespace
}  // namespace Zuverida
