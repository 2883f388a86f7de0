#pragma once

#include "engine/base/math.h"
#include "engine/curves/curve_table.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Zuverida {

/// A colour curve as equally spaced samples, blended channel by channel between its points. Results are opaque
/// 0xAARRGGBB words. Like the other tables it keeps no pointer to its curve.
class CCompilatorArrayColor {
public:
    /// Every position gives `packedColor`.
    bool constant = true;
    std::uint32_t packedColor = 0xFFFFFFFF;

    void Compile(const CParamLib& curve, int sampleCount);
    bool IsCurrent(const CParamLib& curve, int sampleCount) const
    {
        return source == TableSource::Of(curve, sampleCount);
    }

    /// The colour at `x` percent of a life in which the curve runs `repeat` times.
    std::uint32_t GetColor(float x, float repeat) const
    {
        if (constant)
            return packedColor;
        float inCycle = x * repeat;
        if (inCycle > 99.0f || inCycle < 0.0f) [[unlikely]]
            inCycle -= static_cast<float>(TruncateToInt(inCycle * 0.01f)) * 100.0f;
        const int index = TruncateToInt(static_cast<float>(count) * inCycle * 0.01f);
        return packedTable[std::clamp(index, 0, count)];
    }

    /// GetColor, mixed first with the particle's `blend` (strength, red, green, blue from the low byte up) and then
    /// with the emitter's tint (a strength of 0..1 and a 0x00BBGGRR word).
    std::uint32_t GetCompiledColor(float x, float repeat, std::uint32_t blend, float tintStrength,
                                   std::uint32_t tint) const
    {
        std::uint32_t color = GetColor(x, repeat);
        if (const std::uint32_t strength = blend & 0xFF)
            color = Mix(color, blend >> 8, static_cast<float>(strength) / 255.0f);
        return tintStrength == 0.0f ? color : Mix(color, tint, tintStrength);
    }

private:
    static std::uint32_t Mix(std::uint32_t argb, std::uint32_t bgr, float share)
    {
        const auto channel = [share](std::uint32_t own, std::uint32_t other) {
            const float mixed =
                static_cast<float>(own & 0xFF) * (1.0f - share) + share * static_cast<float>(other & 0xFF);
            return static_cast<std::uint32_t>(std::clamp(TruncateToInt(mixed), 0, 255));
        };
        return 0xFF000000 | channel(argb >> 16, bgr) << 16 | channel(argb >> 8, bgr >> 8) << 8 |
               channel(argb, bgr >> 16);
    }

    int count = 0;
    /// `count` samples and the last one again; empty while constant.
    std::vector<std::uint32_t> packedTable;
    TableSource source;
};

}  // namespace Zuverida
