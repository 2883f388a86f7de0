#include "screensaver/show_source.h"

#include "engine/base/appended_resources.h"
#include "engine/base/archive.h"
#include "engine/base/file_io.h"
#include "screensaver/texts.h"

#include <filesystem>

namespace Zuverida {
namespace {

constexpr char kSettingsFile[] = "data.sco";
constexpr char kEffectFile[] = "data.sce";

/// The resource, or else the file of that name in `folder`.
std::optional<Bytes> FindPart(ByteView program, const ResourceIndex& index, const char* resource,
                              const std::string& folder, const char* file)
{
    if (const ResourcePlace* place = index.Find(resource)) {
        const ByteView bytes = program.subspan(place->offset, place->size);
        return Bytes(bytes.begin(), bytes.end());
    }
    return ReadFile(folder + "/" + file);
}

/// The defaults when there are no settings at all; nothing when they are damaged.
std::optional<ScreensaverSettings> ReadSettings(const std::optional<Bytes>& bytes)
{
    if (!bytes)
        return ScreensaverSettings();
    try {
        return ScreensaverSettings::FromBytes(*bytes);
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
}

void TakeTitle(ByteView program, const ResourceIndex& index, ScreensaverSettings& settings)
{
    if (const ResourcePlace* place = index.Find(kTitleResource); place && place->size > 0) {
        // As the builder stores it: a title of any length would not go through to the window system.
        const ByteView title = program.subspan(place->offset, place->size);
        settings.title = CutToStoredLength(std::string(title.begin(), title.end()));
    }
}

}  // namespace

std::string DescribeMissingEffect(const std::string& folder)
{
    std::error_code error;
    std::string where = std::filesystem::absolute(folder, error).lexically_normal().string();
    if (error)
        where = folder;
    if (where.size() > 1 && where.back() == '/')
        where.pop_back();
    std::string text = kNoEffectText;
    text.replace(text.find("%1"), 2, where);
    return text;
}

LoadedShow LoadShow(ByteView program, const std::string& folder)
{
    const ResourceIndex index = ResourceIndex::Read(program);
    std::optional<ScreensaverSettings> settings =
        ReadSettings(FindPart(program, index, kOptionsResource, folder, kSettingsFile));
    if (!settings)
        return {std::nullopt, kDamagedSettingsText};
    std::optional<Bytes> effect = FindPart(program, index, kEffectResource, folder, kEffectFile);
    if (!effect)
        return {std::nullopt, DescribeMissingEffect(folder)};
    std::optional<std::vector<PlayableItem>> items = ListPlayableItems(*effect);
    if (!items)
        return {std::nullopt, kDamagedEffectText};
    if (items->empty())
        return {std::nullopt, kNothingToPlayText};

    TakeTitle(program, index, *settings);
    FitPlaylist(*settings, items->size());
    std::string title = settings->title;
    return {Show{std::move(*settings), std::move(title), std::move(*effect), std::move(*items)}, {}};
}

ScreensaverSettings LoadTitleAndAbout(ByteView program, const std::string& folder)
{
    const ResourceIndex index = ResourceIndex::Read(program);
    ScreensaverSettings settings =
        ReadSettings(FindPart(program, index, kOptionsResource, folder, kSettingsFile)).value_or(ScreensaverSettings());
    TakeTitle(program, index, settings);
    return settings;
}

}  // namespace Zuverida
