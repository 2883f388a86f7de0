#pragma once

#include "engine/base/bytes.h"

#include <array>
#include <optional>

namespace Zuverida {

class Archive;

struct PixelPosition {
    int x = 0;
    int y = 0;

    bool operator==(const PixelPosition&) const = default;
};

/// Says for every pixel of a picture how strongly it emits, and draws pixels accordingly.
///
/// A pixel of level L has the weight 255 - L. A map never changes once it is made, so shapes share it by pointer, and
/// another pointer means other pixels. A draw costs a short bisection.
class EmiterImageSupportLib {
public:
    /// The level of a pixel that never emits.
    static constexpr std::uint8_t kSilent = 255;

    EmiterImageSupportLib() = default;
    /// `columns` holds width x height levels, column after column.
    EmiterImageSupportLib(int width, int height, Bytes columns);

    /// The level of a pixel by its brightest channel. With `probability` it emits in proportion to that brightness;
    /// without, all pixels that are not nearly black emit alike.
    static std::uint8_t LevelOf(int brightness, bool probability);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    bool IsEmpty() const { return levels.empty(); }
    std::size_t GetPixelCount() const { return levels.size(); }
    /// The place of a pixel in column order. It must lie inside the map, as for `GetLevel`.
    std::size_t IndexOf(PixelPosition pixel) const { return static_cast<std::size_t>(pixel.x) * height + pixel.y; }
    std::uint8_t GetLevel(PixelPosition pixel) const { return levels[IndexOf(pixel)]; }
    std::uint64_t GetTotalWeight() const { return cumulativeWeights.back(); }

    /// Takes two draws. None, and no draw, when no pixel emits.
    std::optional<PixelPosition> PickPixel() const;

    static EmiterImageSupportLib Read(Archive& archive);
    void Write(Archive& archive) const;

private:
    static constexpr int kLevelCount = kSilent;

    void BuildLevels();
    void Fill();

    int width = 0;
    int height = 0;
    Bytes levels;
    /// The indices of the emitting pixels, by level and then in column order.
    std::vector<std::uint32_t> pixelsByLevel;
    /// Where each level starts in `pixelsByLevel`; the last entry is the end.
    std::array<std::uint32_t, kLevelCount + 1> levelStarts{};
    std::array<std::uint64_t, kLevelCount> cumulativeWeights{};
};

}  // namespace Zuverida
