#include "editor/export/export_settings.h"

#include "editor/base/folders.h"
#include "editor/base/qt_text.h"
#include "engine/base/archive.h"
#include "engine/base/file_io.h"
#include "engine/base/stream.h"

#include <algorithm>
#include <cmath>

namespace Zuverida {
namespace {

/// Brings what was read into the ranges that the dialog's controls hold, as they would limit it, so that a value
/// out of range costs that value alone and never the presets and the rest of the file.
void Limit(ExportConfigSettings& settings)
{
    const ExportConfigSettings defaults;
    const auto isSide = [](int side) { return std::ranges::count(ExportConfigSettings::kAtlasSides, side) == 1; };
    settings.customRate = std::clamp<std::uint32_t>(settings.customRate, 1, ExportConfigSettings::kMaxCustomRate);
    settings.width = std::max(settings.width, ExportConfigSettings::kMinFrameSide);
    settings.height = std::max(settings.height, ExportConfigSettings::kMinFrameSide);
    // The lists offer no other choice, and show none for it.
    if (settings.fieldOrder < 0 || settings.fieldOrder > 2)
        settings.fieldOrder = defaults.fieldOrder;
    if (!isSide(settings.atlasWidth))
        settings.atlasWidth = defaults.atlasWidth;
    if (!isSide(settings.atlasHeight))
        settings.atlasHeight = defaults.atlasHeight;
    settings.atlasColumns = std::clamp(settings.atlasColumns, 1, ExportConfigSettings::kMaxCells);
    settings.atlasRows = std::clamp(settings.atlasRows, 1, ExportConfigSettings::kMaxCells);
    if (!std::isfinite(settings.startTime) || settings.startTime < 0)
        settings.startTime = 0;
    if (!std::isfinite(settings.endTime) || settings.endTime < settings.startTime)
        settings.endTime = settings.startTime;
}

/// A stored code that the list does not hold selects nothing, which counts as its first entry.
template <typename Enum>
void TransferListCode(Archive& archive, Enum& field, Enum last)
{
    const std::int32_t code = archive.Exchange(static_cast<std::int32_t>(field));
    if (archive.IsLoading())
        field = code >= 0 && code <= static_cast<std::int32_t>(last) ? static_cast<Enum>(code) : Enum{};
}

void TransferBlock(Archive& archive, std::optional<Bytes>& block)
{
    std::uint32_t size = block ? static_cast<std::uint32_t>(block->size()) : 0;
    archive.Transfer(size);
    bool present = block.has_value();
    archive.Transfer(present);
    if (archive.IsLoading()) {
        block.reset();
        if (present) {
            block.emplace(archive.CheckCount(size));
            archive.TransferBytes(block->data(), block->size());
        }
    } else if (block) {
        archive.TransferBytes(block->data(), block->size());
    }
}

void TransferCodec(Archive& archive, std::optional<VideoCompressOptions>& codec)
{
    bool present = codec.has_value();
    archive.Transfer(present);
    if (archive.IsLoading())
        codec = present ? std::optional(VideoCompressOptions{}) : std::nullopt;
    if (!codec)
        return;
    archive.Transfer(codec->type, codec->handler, codec->keyFrameEvery, codec->quality, codec->bytesPerSecond,
                     codec->flags);
    TransferBlock(archive, codec->format);
    TransferBlock(archive, codec->parameters);
    archive.Transfer(codec->interleaveEvery);
}

void TransferFields(Archive& archive, ExportConfigSettings& settings)
{
    archive.Transfer(settings.fileName, settings.startTime, settings.endTime, settings.startFrame, settings.endFrame,
                     settings.singleFrame, settings.toLastParticle);
    // Any standard after the three named ones is the custom rate.
    archive.TransferClamped(settings.rateStandard, RateStandard::Custom);
    archive.Transfer(settings.customRate);
    archive.TransferList(settings.presets,
                         [&](FrameSizePreset& preset) { archive.Transfer(preset.name, preset.width, preset.height); });
    settings.selectedPreset = archive.Exchange(settings.selectedPreset);
    if (archive.IsLoading())
        settings.selectedPreset = -1;
    archive.Transfer(settings.width, settings.height, settings.saveAlpha, settings.alphaWithoutIntense,
                     settings.showPreview, settings.fieldOrder);
    TransferCodec(archive, settings.codec);
    TransferListCode(archive, settings.atlasMode, AtlasMode::ByFrames);
    archive.Transfer(settings.atlasWidth, settings.atlasHeight, settings.atlasColumns, settings.atlasRows);
    TextureExportSettings& texture = settings.textureSettings;
    archive.Transfer(texture.first, texture.nameMask, texture.second, texture.count, texture.third);
}

}  // namespace

ExportConfigSettings::ExportConfigSettings()
    : presets{{"PAL D-1 720 x 576", 720, 576},  {"PAL 768 x 576", 768, 576},         {"NTSC DV 720 x 480", 720, 480},
              {"NTSC D-1 720 x 486", 720, 486}, {"VistaVision 360 x 240", 360, 240}, {"320 x 240", 320, 240},
              {"640 x 480", 640, 480}}
{
}

int ExportConfigSettings::GetRate() const
{
    switch (rateStandard) {
    case RateStandard::Ntsc:
        return 30;
    case RateStandard::Pal:
        return 25;
    case RateStandard::Secam:
        return 24;
    case RateStandard::Custom:
        break;
    }
    return static_cast<int>(customRate);
}

int ExportConfigSettings::FindSizePreset(int presetWidth, int presetHeight) const
{
    const auto found = std::ranges::find_if(presets, [&](const FrameSizePreset& preset) {
        return preset.width == presetWidth && preset.height == presetHeight;
    });
    return found == presets.end() ? -1 : static_cast<int>(found - presets.begin());
}

bool ExportConfigSettings::AddSizePreset(const std::string& name, int presetWidth, int presetHeight)
{
    if (FindSizePreset(presetWidth, presetHeight) >= 0)
        return false;
    const auto place = std::ranges::find_if(presets, [&](const FrameSizePreset& preset) {
        return preset.width > presetWidth || (preset.width == presetWidth && preset.height > presetHeight);
    });
    selectedPreset = static_cast<int>(place - presets.begin());
    presets.insert(place, {name, presetWidth, presetHeight});
    return true;
}

bool ExportConfigSettings::DeleteSizePreset(int presetWidth, int presetHeight)
{
    const int index = FindSizePreset(presetWidth, presetHeight);
    if (index < 0)
        return false;
    presets.erase(presets.begin() + index);
    selectedPreset = -1;
    return true;
}

Bytes ExportConfigSettings::ToBytes() const
{
    CDoruvStreamMemory stream;
    Archive archive(stream);
    ExportConfigSettings stored = *this;
    TransferFields(archive, stored);
    return stream.TakeBytes();
}

std::optional<ExportConfigSettings> ExportConfigSettings::Parse(ByteView bytes)
{
    try {
        CDoruvStreamMemory stream(bytes);
        Archive archive(stream);
        ExportConfigSettings settings;
        settings.presets.clear();
        TransferFields(archive, settings);
        Limit(settings);
        return settings;
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
}

bool ExportConfigSettings::Load(const QString& file)
{
    const std::optional<Bytes> bytes = ReadFile(ToUtf8(file.isEmpty() ? GetExportSettingsPath() : file));
    std::optional<ExportConfigSettings> read = bytes ? Parse(*bytes) : std::nullopt;
    if (!read)
        return false;
    *this = std::move(*read);
    return true;
}

bool ExportConfigSettings::Save(const QString& file) const
{
    return !WriteFileSafely(ToUtf8(file.isEmpty() ? GetExportSettingsPath() : file), ToBytes());
}

QString GetExportSettingsPath()
{
    return GetWorkFolder() + "exp2.pto";
}

}  // namespace Zuverida
