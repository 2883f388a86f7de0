#pragma once

#include "engine/base/math.h"
#include "engine/curves/curve_table.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace Zuverida {

/// A colour curve as equally spaced samples, blended channel by channel between its points. Results are opaque
/// 0xAARRGGBB words. Like the other tables it keeps no pointer to its curve.
class CCompilatorArrayColor {
public:
    void Compile(const CParamLib& curve, int sampleCount);
    bool IsCurrent(const CParamLib& curve, int sampleCount) const
    {
        return source == TableSource::Of(curve, sampleCount);
    }

    /// The colour at `x` percent of a life in which the curve runs `repeat` times.
    std::uint32_t GetColor(float x, float repeat) const
    {
        const float inCycle = x * repeat;
        if (inCycle >= 0.0f && inCycle <= 99.0f) [[likely]]
            return packedTable[static_cast<unsigned>(count * inCycle * 0.01f)];
        return GetWrappedColor(inCycle);
    }

    /// `GetColor` where `x * repeat` lies within the first cycle of the curve, for many look-ups in a row.
    class FirstCycle {
    public:
        /// Also false for a negative zero, which `GetColor` takes.
        static bool Holds(float inCycle)
        {
            return std::bit_cast<std::uint32_t>(inCycle) <= std::bit_cast<std::uint32_t>(99.0f);
        }
        /// `inCycle` is `x * repeat`.
        std::uint32_t operator[](float inCycle) const { return table[static_cast<unsigned>(count * inCycle * 0.01f)]; }
        /// What `operator[]` reads, for look-ups of several at once.
        float GetCount() const { return count; }
        const std::uint32_t* GetTable() const { return table; }
        /// `GetCompiledColor` without the emitter's tint.
        std::uint32_t Blended(float inCycle, std::uint32_t blend) const
        {
            const std::uint32_t color = (*this)[inCycle];
            const std::uint32_t strength = blend & 0xFF;
            return strength ? Mix(color, blend >> 8, static_cast<float>(strength) / 255.0f) : color;
        }

    private:
        friend CCompilatorArrayColor;
        FirstCycle(float count, const std::uint32_t* table) : count(count), table(table) {}

        float count;
        const std::uint32_t* table;
    };
    FirstCycle GetFirstCycle() const { return {count, packedTable.data()}; }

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
    std::uint32_t GetWrappedColor(float inCycle) const;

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

    /// A whole number; 0 for a constant colour.
    float count = 0;
    /// `count` samples and the last one again.
    std::vector<std::uint32_t> packedTable = {0xFFFFFFFF};
    TableSource source;
};

}  // namespace Zuverida
