#include "editor/shapes/forms/combination_masks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Zuverida {
namespace {

std::vector<std::string> Masks(int len, int n, bool every = false)
{
    CVariant& variants = CVariant::GetInstance();
    if (every)
        variants.EnumerateEvery(len, n);
    else
        variants.Enumerate(len, n);
    std::vector<std::string> masks;
    for (int i = 0; i < variants.GetCount(); ++i) {
        std::string mask;
        for (int j = 0; j < len; ++j)
            mask += variants.GetAt(i)[j] == 1 ? '1' : variants.GetAt(i)[j] == 0 ? '0' : '?';
        masks.push_back(mask);
    }
    return masks;
}

long long Binomial(int len, int n)
{
    long long result = 1;
    for (int i = 1; i <= n; ++i)
        result = result * (len - n + i) / i;
    return result;
}

TEST(CombinationMasks, PassesGiveTheirListInOrder)
{
    const struct {
        int len, n;
        std::vector<std::string> masks;
    } cases[] = {
        {4, 3, {"1110", "1101", "1011", "0111"}},
        {6, 4, {"111100", "111010", "111001", "110101", "110011", "101011", "100111"}},
        {4, 2, {"1100", "1010", "1001"}},
        {5, 5, {"11111"}},
        {5, 4, {"11110", "11101", "11011", "10111", "01111"}},
        // Below half the list holds every choice.
        {4, 1, {"1000", "0100", "0010", "0001"}},
        {5, 2, {"11000", "10100", "10010", "10001", "01100", "01010", "01001", "00110", "00101", "00011"}},
        {3, 0, {"000"}},
        {3, 4, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Masks(c.len, c.n), c.masks) << c.len << " choose " << c.n;
}

TEST(CombinationMasks, EveryMaskChoosesExactlyNWithoutRepeats)
{
    for (int len = 1; len <= 13; ++len)
        for (int n = 0; n <= len; ++n) {
            const std::vector<std::string> masks = Masks(len, n);
            ASSERT_FALSE(masks.empty()) << len << " choose " << n;
            const std::set<std::string> distinct(masks.begin(), masks.end());
            EXPECT_EQ(distinct.size(), masks.size()) << len << " choose " << n;
            for (const std::string& mask : masks)
                ASSERT_EQ(std::count(mask.begin(), mask.end(), '1'), n) << len << " choose " << n << ": " << mask;
            if (2 * n < len)
                EXPECT_EQ(static_cast<long long>(masks.size()), Binomial(len, n)) << len << " choose " << n;
            else
                EXPECT_LE(static_cast<long long>(masks.size()), Binomial(len, n)) << len << " choose " << n;

            const std::vector<std::string> every = Masks(len, n, true);
            EXPECT_EQ(static_cast<long long>(std::set<std::string>(every.begin(), every.end()).size()),
                      Binomial(len, n))
                << "every choice of " << n << " of " << len;
            for (const std::string& mask : every)
                ASSERT_EQ(std::count(mask.begin(), mask.end(), '1'), n) << len << " choose " << n << ": " << mask;
        }
}

TEST(CombinationMasks, ANewListReplacesTheOldOne)
{
    CVariant& variants = CVariant::GetInstance();
    variants.Enumerate(8, 7);
    EXPECT_EQ(variants.GetCount(), 8);
    variants.Enumerate(3, 3);
    ASSERT_EQ(variants.GetCount(), 1);
    EXPECT_EQ(Masks(3, 3), std::vector<std::string>{"111"});
}

}  // namespace
}  // namespace Zuverida
