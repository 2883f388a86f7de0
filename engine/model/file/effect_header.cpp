#include "engine/model/file/effect_header.h"

#include "engine/base/archive.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace Zuverida {
namespace {

/// Only the version name follows it.
constexpr std::uint32_t kOldSignature = 0x05425071;
constexpr std::uint32_t kSignature = 0x05554942;
constexpr std::uint32_t kSubVersion = 9;
/// Announces the position of the physics section.
constexpr std::int32_t kPhysicsMarker = 0x035D4457;

// clang-format off
constexpr std::string_view kVersionNames[] = {
    "1.1",            "1.1 (release)",  "1.12 (release)", "1.13 (release)", "1.14 (release)", "1.15 (release)",
    "1.16 (release)", "1.17 (release)", "1.18 (release)", "1.19 (release)", "1.20 (release)", "1.21 (release)",
    "1.22 (release)", "1.23 (release)", "1.24 (release)", "1.25 (release)", "1.26 (release)", "1.27 (release)",
    "1.28 (release)", "1.29 (release)", "1.30 (release)", "1.31 (release)", "1.32 (release)", "1.33 (release)",
    "1.34 (release)", "1.35 (release)", "1.36 (release)", "1.37 (release)", "1.38 (release)", "1.39 (release)",
    "1.40 (release)", "1.41 (release)", "1.42 (release)", "1.43 (release)", "1.44 (release)", "1.45 (release)",
    "2.24",           "2.25",           "1.46 (release)", "2.295 (release)", "2.900 (alpha)", "2.906 (alpha)",
    "2.909 (alpha)",  "2.911 (alpha)",  "2.923 (alpha)",  "2.924 (alpha)",  "2.925 (alpha)",  "3.0 (release)",
    "3.1 (release)",  "3.31 (release)", "3.35 (release)", "3.46 (release)",
};
// clang-format on
constexpr std::size_t kFirstLibraryVersion = 8;

bool IsAmong(std::span<const std::string_view> names, std::string_view name)
{
    return std::ranges::find(names, name) != names.end();
}

}  // namespace

void HEADER_BLOCK::Serialize(Archive& archive)
{
    archive.Transfer(fileName, width, height);
}

bool PTC_HEADER::IsKnownVersion() const
{
    return IsAmong(kVersionNames, versionName);
}

bool PTC_HEADER::IsLibraryVersion() const
{
    return IsAmong(std::span(kVersionNames).subspan(kFirstLibraryVersion), versionName);
}

std::uint32_t PTC_HEADER::GetFileIdentity() const
{
    if (fileId != 0)
        return fileId;
    std::uint32_t sum = 0;
    for (const int position : {positions.nameIndex, positions.icons, positions.pictures, positions.effectTree})
        sum += static_cast<std::uint32_t>(position);
    return sum;
}

void PTC_HEADER::Serialize(Archive& archive)
{
    if (archive.IsLoading()) {
        *this = {};
        texturesOptimised = false;
        formatGeneration = 0;
    } else {
        versionName = std::span(kVersionNames).back();
    }

    const std::uint32_t signature = archive.Exchange(kSignature);
    if (signature != kSignature && signature != kOldSignature)
        return;
    archive.Transfer(versionName);
    if (signature == kSignature && IsKnownVersion())
        SerializeFields(archive);
}

void PTC_HEADER::SerializeFields(Archive& archive)
{
    const std::uint32_t subVersion = archive.Exchange(kSubVersion);
    archive.Transfer(hasIcons, hasPictures, treeIconCount);
    SerializePositions(archive, subVersion);
    if (subVersion > 0)
        archive.Exchange(true);
    if (subVersion > 3) {
        archive.Transfer(atlases.folder);
        archive.TransferList(atlases.pages);
    }
    if (subVersion > 4)
        archive.Transfer(texturesOptimised);
    if (subVersion > 5)
        SerializeTail(archive);
    formatGeneration = subVersion > 2 ? kFormatGeneration : subVersion > 1 ? 1 : 0;
}

void PTC_HEADER::SerializePositions(Archive& archive, std::uint32_t subVersion)
{
    archive.Transfer(positions.nameIndex, positions.icons);
    if (const std::int32_t word = archive.Exchange(kPhysicsMarker); word == kPhysicsMarker)
        archive.Transfer(positions.physics, positions.pictures);
    else
        positions.pictures = word;
    if (subVersion > 6)
        archive.Transfer(positions.materials, positions.shaderFolders, positions.models);
    if (subVersion > 7)
        archive.Transfer(positions.backgrounds, positions.meshBackgrounds);
    if (subVersion > 8)
        archive.Transfer(positions.modelTextures);
    archive.Transfer(positions.effectTree);
}

void PTC_HEADER::SerializeTail(Archive& archive)
{
    // Once the header ended with the file id, which is never 0.
    if (const std::uint32_t word = archive.Exchange(0u); word == 0)
        archive.Transfer(positions.cameras, firstItemIcon, fileId);
    else
        fileId = word;
}

}  // namespace Zuverida
