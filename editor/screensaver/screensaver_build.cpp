#include "editor/screensaver/screensaver_build.h"

#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/content/shape_sources.h"
#include "editor/document/document.h"
#include "engine/base/appended_resources.h"
#include "engine/base/archive.h"
#include "engine/base/file_io.h"
#include "engine/base/file_names.h"
#include "engine/model/file/name_index.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/tree_operations.h"

#include <QFile>

#include <algorithm>
#include <string_view>

namespace Zuverida {
namespace {

struct SortKey {
    std::string name;
    int number = -1;

    auto operator<=>(const SortKey&) const = default;
};

/// Lower-cased by the Unicode tables, not the machine's language, so that the order is the same on every machine;
/// UTF-8 bytes then compare in the order of whole characters.
SortKey MakeSortKey(const std::string& name)
{
    SortKey key{name};
    key.number = GetTrailingNumber(key.name);
    key.name = ToUtf8(ToQt(key.name).toLower());
    return key;
}

/// The bytes of the name's first character; a byte that starts no well-formed character stands alone.
std::string_view GetFirstCharacter(std::string_view name)
{
    const auto lead = static_cast<unsigned char>(name.front());
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > name.size())
        return name.substr(0, 1);
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80)
            return name.substr(0, 1);
    return name.substr(0, length);
}

/// Selection sort, as the order of equal keys is then the one that users have always seen.
void SortByName(std::vector<ScreensaverEntry>& entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::size_t best = i;
        SortKey bestKey = MakeSortKey(entries[i].name);
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            SortKey key = MakeSortKey(entries[j].name);
            if (key < bestKey) {
                best = j;
                bestKey = std::move(key);
            }
        }
        std::swap(entries[i], entries[best]);
    }
}

void GroupByFirstCharacter(std::vector<ScreensaverEntry>& entries)
{
    std::int32_t group = -1;
    std::string previous;
    for (ScreensaverEntry& entry : entries) {
        if (entry.name.empty()) {
            entry.group = ScreensaverSettings::kEmptyNameGroup;
            continue;
        }
        if (const std::string_view first = GetFirstCharacter(entry.name); first != previous) {
            ++group;
            previous = first;
        }
        entry.group = group;
    }
}

void NumberByPosition(std::vector<ScreensaverEntry>& entries)
{
    for (std::size_t position = 0; position < entries.size(); ++position)
        entries[position].group = static_cast<std::int32_t>(position);
}

/// The form in which the template carries the effect: without the tree's icons and the source files of pictures and
/// texts, and with what games need of Image and Text emitters.
SaveOptions GetExportOptions(const CParticlesDoc& document)
{
    SaveOptions options = document.GetSaveOptions();
    options.writeIcons = false;
    options.writeSourceFiles = false;
    options.writeLevelData = true;
    return options;
}

Bytes SaveEffect(CParticlesDoc& document)
{
    document.CommitUndo();
    // Saving refreshes what the tree holds for games, so it is done in a copy and the document is left alone.
    CDoruvFileEditor copy;
    copy.settings = document.File().settings;
    copy.Restore(document.File().TakeSnapshot());
    ResetAllShapes(copy.Root(), &GetShapeSourceProvider());
    return copy.SaveToMemory(GetExportOptions(document));
}

QString Failure(const QString& target, const QString& why)
{
    return Text("SS Build failed").arg(target, why);
}

}  // namespace

std::vector<CItem2*> CollectPlayableItems(const CFolder& folder)
{
    std::vector<CItem2*> items;
    // A screensaver plays what the index of its effect names; stand-ins come with the emitters that they serve.
    const std::unordered_set<const CItem2*> standIns = FindStandInsOnly(folder);
    const auto walk = [&](const CFolder& inner, const auto& self) -> void {
        for (const auto& child : inner.Children()) {
            if (items.size() >= static_cast<std::size_t>(ScreensaverSettings::kMostEntries))
                return;
            const bool isGroup = child->IsFolder() && static_cast<const CFolder&>(*child).animated;
            if (child->IsFolder() && !isGroup)
                self(static_cast<const CFolder&>(*child), self);
            else if (isGroup || (child->IsParticleSystem() && !standIns.contains(child.get())))
                items.push_back(child.get());
        }
    };
    walk(folder, walk);
    return items;
}

void CollectEntries(const CFolder& folder, std::vector<ScreensaverEntry>& entries)
{
    for (const CItem2* item : CollectPlayableItems(folder)) {
        if (entries.size() >= static_cast<std::size_t>(ScreensaverSettings::kMostEntries))
            return;
        const auto position = static_cast<std::int32_t>(entries.size());
        entries.push_back({item->name, item->GetImageIndex(), position, position});
    }
}

void ApplySortMode(ScreensaverSettings& settings)
{
    std::vector<ScreensaverEntry>& entries = settings.entries;
    switch (settings.sortMode) {
    case ScreensaverSettings::KeepOrder:
        std::ranges::sort(entries, {}, &ScreensaverEntry::documentIndex);
        NumberByPosition(entries);
        break;
    case ScreensaverSettings::Alphabetical:
        SortByName(entries);
        NumberByPosition(entries);
        break;
    case ScreensaverSettings::GroupByFirstCharacter:
        SortByName(entries);
        GroupByFirstCharacter(entries);
        break;
    default:
        break;
    }
}

QString GetEntryText(const ScreensaverSettings& settings, const ScreensaverEntry& entry)
{
    if (settings.sortMode != ScreensaverSettings::GroupByFirstCharacter)
        return ToQt(entry.name);
    return QString::number(entry.group + 1) + "_" + ToQt(entry.name);
}

ScreensaverBuildResult BuildScreensaver(CParticlesDoc& document, const ScreensaverSettings& settings,
                                        const QString& target, const QString& templatePath)
{
    const std::optional<Bytes> program = ReadFile(ToUtf8(templatePath));
    if (!program)
        return {Failure(target, Text("SS No template").arg(templatePath))};

    Bytes effect;
    try {
        effect = SaveEffect(document);
    } catch (const ArchiveError& error) {
        return {Failure(target, ToQt(error.what()))};
    }
    std::vector<NamedResource> resources{{kOptionsResource, settings.ToBytes()}, {kEffectResource, std::move(effect)}};
    if (const std::string title = CutToStoredLength(settings.title); !title.empty())
        resources.push_back({kTitleResource, Bytes(title.begin(), title.end())});

    const bool existed = FileExists(ToUtf8(target));
    if (const std::error_code error = WriteFileSafely(ToUtf8(target), AppendResources(*program, resources)))
        return {Failure(target, ToQt(error.message()))};
    // Whoever may read it may run it.
    QFile built(target);
    QFile::Permissions permissions = built.permissions() | QFile::ExeOwner | QFile::ExeUser;
    if (permissions & QFile::ReadGroup)
        permissions |= QFile::ExeGroup;
    if (permissions & QFile::ReadOther)
        permissions |= QFile::ExeOther;
    if (!built.setPermissions(permissions)) {
        if (!existed)
            built.remove();
        return {Failure(target, Text("SS Not executable"))};
    }
    return {};
}

QString GetScreensaverTemplatePath()
{
    return GetProgramFolder() + "nyte.pte";
}

QString GetLastScreensaverSettingsPath()
{
    return GetWorkFolder() + "nyte1.pto";
}

std::optional<ScreensaverSettings> ReadScreensaverSettings(const QString& path)
{
    const std::optional<Bytes> bytes = ReadFile(ToUtf8(path));
    if (!bytes)
        return std::nullopt;
    try {
        ScreensaverSettings settings = ScreensaverSettings::FromBytes(*bytes);
        settings.entries.clear();
        return settings;
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
}

bool WriteScreensaverSettings(const QString& path, const ScreensaverSettings& settings)
{
    return !WriteFileSafely(ToUtf8(path), settings.ToBytes());
}

}  // namespace Zuverida
