#pragma once

#include "engine/base/bytes.h"

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Zuverida {

struct FrameSizePreset {
    std::string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const FrameSizePreset&) const = default;
};

/// Handed on with the run; only the name mask has a meaning of its own here.
struct TextureExportSettings {
    std::uint8_t first = 0;
    std::string nameMask = "_*";
    std::uint8_t second = 0;
    std::int32_t count = 1;
    std::uint8_t third = 1;
    bool operator==(const TextureExportSettings&) const = default;
};

/// The block that names a video codec, with its four-character handler, in the layout that the settings file keeps.
struct VideoCompressOptions {
    std::uint32_t type = 0;
    std::uint32_t handler = 0;
    std::uint32_t keyFrameEvery = 0;
    std::uint32_t quality = 0;
    std::uint32_t bytesPerSecond = 0;
    std::uint32_t flags = 0;
    std::optional<Bytes> format;
    std::optional<Bytes> parameters;
    std::uint32_t interleaveEvery = 0;
    bool operator==(const VideoCompressOptions&) const = default;
};

enum class RateStandard : std::int32_t { Ntsc, Pal, Secam, Custom };
enum class AtlasMode : std::int32_t { None, BySize, ByFrames };

/// What the export dialog sets up: the range, rate, size, alpha, codec, atlas and output of an export. The work
/// folder's "exp2.pto" keeps it between runs.
struct ExportConfigSettings {
    static constexpr int kMaxCustomRate = 120;
    static constexpr int kMaxCells = 100;
    static constexpr int kMinFrameSide = 8;
    static constexpr std::array kAtlasSides = {64, 128, 256, 512, 1024, 2048, 4096};

    ExportConfigSettings();

    std::string fileName;
    /// Seconds.
    float startTime = 0;
    float endTime = 10;
    float startFrame = 0;
    float endFrame = 0;
    bool singleFrame = false;
    bool toLastParticle = false;
    RateStandard rateStandard = RateStandard::Ntsc;
    std::uint32_t customRate = 30;
    std::vector<FrameSizePreset> presets;
    /// -1 after loading.
    std::int32_t selectedPreset = 0;
    std::int32_t width = 720;
    std::int32_t height = 576;
    /// Height over width while the proportions are kept, else 0. Not stored.
    double aspectRatio = 0;
    bool saveAlpha = false;
    bool alphaWithoutIntense = false;
    bool showPreview = true;
    std::int32_t fieldOrder = 0;
    /// Pixels of the output frame by which the picture is moved. Not stored.
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    /// None: uncompressed video.
    std::optional<VideoCompressOptions> codec;
    AtlasMode atlasMode = AtlasMode::None;
    std::int32_t atlasWidth = 256;
    std::int32_t atlasHeight = 256;
    std::int32_t atlasColumns = 4;
    std::int32_t atlasRows = 4;
    TextureExportSettings textureSettings;

    /// Frames a second of the standard.
    int GetRate() const;
    std::uint32_t GetCodecHandler() const { return codec ? codec->handler : 0; }

    int FindSizePreset(int presetWidth, int presetHeight) const;
    /// Before the first larger size. False when the size is there already.
    bool AddSizePreset(const std::string& name, int presetWidth, int presetHeight);
    bool DeleteSizePreset(int presetWidth, int presetHeight);

    Bytes ToBytes() const;
    /// Nothing for bytes that do not hold a whole record. A value out of its range is brought into it.
    static std::optional<ExportConfigSettings> Parse(ByteView bytes);
    /// Changes nothing when "exp2.pto" cannot be read.
    bool Load(const QString& file = {});
    bool Save(const QString& file = {}) const;
};

QString GetExportSettingsPath();

}  // namespace Zuverida
