#include "engine/curves/color_table.h"

#include "engine/base/colour.h"

#include <bit>

namespace Zuverida {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

std::uint32_t ColorOf(const CPset& point)
{
    return kOpaque | HsvToRgbPacked(std::bit_cast<std::uint32_t>(point.position.y));
}

std::uint32_t ColorBetween(const CPset& left, const CPset& right, float x)
{
    const std::uint32_t leftColor = ColorOf(left);
    const std::uint32_t rightColor = ColorOf(right);
    const float width = right.position.x - left.position.x;

    std::uint32_t color = kOpaque;
    for (const int shift : {0, 8, 16}) {
        const int from = static_cast<int>(leftColor >> shift & 0xFF);
        const int to = static_cast<int>(rightColor >> shift & 0xFF);
        const float slope = width > 0.0f ? static_cast<float>(to - from) / width : 0.0f;
        const int channel = TruncateToInt((x - left.position.x) * slope + static_cast<float>(from));
        color |= static_cast<std::uint32_t>(std::clamp(channel, std::min(from, to), std::max(from, to))) << shift;
    }
    return color;
}

}  // namespace

void CCompilatorArrayColor::Compile(const CParamLib& curve, int sampleCount)
{
    *this = {};
    source = TableSource::Of(curve, sampleCount);
    const std::span<const CPset> points = curve.GetPoints();
    if (points.empty())
        return;
    if (points.size() == 1 || sampleCount <= 1) {
        packedTable = {ColorOf(points.front())};
        return;
    }

    count = static_cast<float>(sampleCount);
    packedTable.resize(sampleCount + 1);
    const float step = SampleStep(sampleCount);
    auto right = points.begin() + 1;
    for (int i = 0; i < sampleCount; ++i) {
        const float x = static_cast<float>(i) * step;
        while (right != points.end() && right->position.x <= x)
            ++right;
        packedTable[i] = right == points.end() ? ColorOf(points.back()) : ColorBetween(right[-1], *right, x);
    }
    packedTable[sampleCount] = packedTable[sampleCount - 1];
}

std::uint32_t CCompilatorArrayColor::GetWrappedColor(float inCycle) const
{
    inCycle -= static_cast<float>(TruncateToInt(inCycle * 0.01f)) * 100.0f;
    return packedTable[static_cast<unsigned>(ClampFinite(count * inCycle * 0.01f, 0.0f, count))];
}

}  // namespace Zuverida
