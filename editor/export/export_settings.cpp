#include "editor/export/export_settings.h"

#include "editor/base/folders.h"
#include "editor/base/qt_text.h"
#include "engine/base/archive.h"
#include "engine/base/file_io.h"
#include "engine/base/stream.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// The settings of a run that must never reach a run with a value out of its range.
bool IsInRange(const ExportConfigSettings& settings)
{
    const auto isSide = [](int side) { return std::ranges::count(ExportConfigSettings::kAtlasSides, side) == 1; };
    const auto isCells = [](int cells) { return cells >= 1 && cells <= ExportConfigSettings::kMaxCells; };
    return settings.customRate >= 1 && settings.customRate <= ExportConfigSettings::kMaxCustomRate &&
           settings.width >= ExportConfigSettings::kMinFrameSide &&
           settings.height >= ExportConfigSettings::kMinFrameSide && settings.fieldOrder >= 0 &&
           settings.fieldOrder <= 2 && isSide(settings.atlasWidth) && isSide(settings.atlasHeight) &&
           isCells(settings.atlasColumns) && isCells(settings.atlasRows) && settings.startTime >= 0 &&
           settings.endTime >= settings.startTime;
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
    archive.TransferEnum(settings.rateStandard, RateStandard::Custom);
    archive.Transfer(settings.customRate);
    archive.TransferList(settings.presets,
                         [&](FrameSizePreset& preset) { archive.Transfer(preset.name, preset.width, preset.height); });
    settings.selectedPreset = archive.Exchange(settings.selectedPreset);
    if (archive.IsLoading())
        settings.selectedPreset = -1;
    archive.Transfer(settings.width, settings.height, settings.saveAlpha, settings.alphaWithoutIntense,
                     settings.showPreview, settings.fieldOrder);
    TransferCodec(archive, settings.codec);
    archive.TransferEnum(settings.atlasMode, AtlasMode::ByFrames);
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
        if (!IsInRange(settings))
            return std::nullopt;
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
