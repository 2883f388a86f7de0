#include "engine/model/shapes/level_map.h"

#include "engine/base/archive.h"
#include "engine/base/random.h"
#include "engine/model/shapes/packed_block.h"
#include "engine/pictures/image_file.h"

#include <algorithm>
#include <cassert>

namespace Zuverida {

namespace {

// The first word of the record. Any other value is the width of a map that is stored raw.
constexpr std::int32_t kPackedMarker = -1;
constexpr std::int32_t kPackedWithReserveMarker = -2;

constexpr int kDarkestEmittingBrightness = 32;

/// One draw in [0, total).
std::uint64_t DrawBelow(std::uint64_t total)
{
    if (total <= std::numeric_limits<std::uint32_t>::max())
        return RandomUInt(0, static_cast<std::uint32_t>(total - 1));
    return static_cast<std::uint64_t>(RandomDouble(0, static_cast<double>(total - 1)));
}

}  // namespace

EmiterImageSupportLib::EmiterImageSupportLib(int width, int height, Bytes columns)
    : width(width), height(height), levels(std::move(columns))
{
    assert(levels.size() == static_cast<std::size_t>(width) * height);
    BuildLevels();
    Fill();
}

std::uint8_t EmiterImageSupportLib::LevelOf(int brightness, bool probability)
{
    if (probability)
        return static_cast<std::uint8_t>(kSilent - brightness);
    return brightness < kDarkestEmittingBrightness ? kSilent : 0;
}

void EmiterImageSupportLib::BuildLevels()
{
    std::array<std::uint32_t, kLevelCount + 1> counts{};
    for (const std::uint8_t level : levels)
        ++counts[level];

    std::uint64_t weight = 0;
    for (int level = 0; level < kLevelCount; ++level) {
        levelStarts[level + 1] = levelStarts[level] + counts[level];
        weight += static_cast<std::uint64_t>(kSilent - level) * counts[level];
        cumulativeWeights[level] = weight;
    }
}

void EmiterImageSupportLib::Fill()
{
    pixelsByLevel.resize(levelStarts.back());
    auto next = levelStarts;
    for (std::uint32_t index = 0; index < levels.size(); ++index) {
        if (levels[index] != kSilent)
            pixelsByLevel[next[levels[index]]++] = index;
    }
}

std::optional<PixelPosition> EmiterImageSupportLib::PickPixel() const
{
    if (GetTotalWeight() == 0)
        return std::nullopt;

    const std::uint64_t draw = DrawBelow(GetTotalWeight());
    const auto level = std::ranges::upper_bound(cumulativeWeights, draw) - cumulativeWeights.begin();
    const std::uint32_t first = levelStarts[level];
    const auto index = static_cast<int>(pixelsByLevel[first + RandomUInt(0, levelStarts[level + 1] - first - 1)]);
    return PixelPosition{index / height, index % height};
}

EmiterImageSupportLib EmiterImageSupportLib::Read(Archive& archive)
{
    const auto first = archive.Read<std::int32_t>();
    if (first == kPackedWithReserveMarker)
        archive.Read<std::int32_t>();
    const bool packed = first == kPackedMarker || first == kPackedWithReserveMarker;
    const int width = packed ? archive.Read<std::int32_t>() : first;
    const int height = archive.Read<std::int32_t>();
    if (width <= 0 || height <= 0)
        return {};

    archive.Require(IsAcceptableImageSize(width, height), "level map is too large");
    const std::size_t size = static_cast<std::size_t>(width) * height;
    return {width, height, packed ? ReadPackedBlock(archive, size) : ReadRawBlock(archive, size)};
}

void EmiterImageSupportLib::Write(Archive& archive) const
{
    for (const std::int32_t word : {kPackedWithReserveMarker, 0, width, height})
        archive.Write(word);
    if (!IsEmpty())
        WritePackedBlock(archive, levels);
}

}  // namespace Zuverida
