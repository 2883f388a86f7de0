#pragma once

#include "engine/base/archive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zuverida {

/// One page of a static atlas, which an export leaves beside the effect file.
struct HEADER_BLOCK {
    std::string fileName;
    int width = 0;
    int height = 0;

    void Serialize(Archive& archive);
    bool operator==(const HEADER_BLOCK&) const = default;
};

struct StaticAtlases {
    std::string folder;  ///< as hosts are told; ends with "/" unless it is empty
    std::vector<HEADER_BLOCK> pages;

    bool operator==(const StaticAtlases&) const = default;
};

/// Where the sections start, in bytes from the start of the file; 0 for one that is absent.
struct SectionPositions {
    int icons = 0;
    int pictures = 0;
    int backgrounds = 0;
    int meshBackgrounds = 0;
    int modelTextures = 0;
    int shaderFolders = 0;
    int materials = 0;
    int models = 0;
    int effectTree = 0;
    int physics = 0;
    int cameras = 0;
    int nameIndex = 0;

    bool operator==(const SectionPositions&) const = default;
};

/// Reads the records that begin at `position`, unless that is 0.
template <typename... Records>
void ReadSection(Archive& archive, int position, Records&... records)
{
    if (position != 0) {
        archive.Seek(position);
        archive.Transfer(records...);
    }
}

/// The record with which an effect file begins. It is always written in its newest form.
struct PTC_HEADER {
    static constexpr int kFormatGeneration = 2;

    /// As read; empty when the file began with no signature of ours.
    std::string versionName;
    bool hasIcons = true;
    bool hasPictures = true;  ///< otherwise the section of pictures is an empty one
    int treeIconCount = 0;    ///< all pictures of the writer's project tree
    int firstItemIcon = 0;    ///< where those of items started among them; 0 in old files
    SectionPositions positions;
    StaticAtlases atlases;
    bool texturesOptimised = true;  ///< false in files older than the trimming of pictures
    std::uint32_t fileId = 0;       ///< differs from save to save; 0 in old files
    /// Follows from the sub-version read, and says how the icons are encoded.
    int formatGeneration = kFormatGeneration;

    bool HasVersionName() const { return !versionName.empty(); }
    bool IsKnownVersion() const;
    /// The libraries refuse the eight oldest versions.
    bool IsLibraryVersion() const;

    /// Two files with the same identity are taken to be the same file.
    std::uint32_t GetFileIdentity() const;
    /// Whether the pictures are to be taken from the file itself.
    bool HasTextures() const { return hasPictures && atlases.pages.empty(); }

    /// Reading stops, without an error, after a foreign signature or an unknown version name.
    void Serialize(Archive& archive);

private:
    void SerializeFields(Archive& archive);
    void SerializePositions(Archive& archive, std::uint32_t subVersion);
    void SerializeTail(Archive& archive);
};

}  // namespace Zuverida
