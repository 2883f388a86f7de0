#include "screensaver/playlist.h"

#include "engine/base/stream.h"
#include "engine/model/file/effect_reader.h"

#include <map>

namespace Zuverida {
namespace {

void CollectItems(const FolderAT& folder, std::vector<PlayableItem>& items)
{
    for (const auto& child : folder.children) {
        if (const FolderAT* inner = child->AsFolder()) {
            if (inner->IsLoadable()) {
                std::string path = inner->GetFullPath();
                path.pop_back();
                items.push_back({inner->name, std::move(path)});
            } else {
                CollectItems(*inner, items);
            }
        } else if (child->kind == EntryKind::Emitter) {
            items.push_back({child->name, child->GetFullPath()});
        }
    }
}

}  // namespace

std::optional<std::vector<PlayableItem>> ListPlayableItems(ByteView effect)
{
    CDoruvStreamMemory stream(effect);
    EffectFileReader reader;
    if (!reader.Open(stream))
        return std::nullopt;
    std::vector<PlayableItem> items;
    CollectItems(reader.Index().GetRoot(), items);
    return items;
}

void FitPlaylist(ScreensaverSettings& settings, std::size_t itemCount)
{
    if (settings.entries.size() == itemCount)
        return;
    const std::size_t count = std::min(itemCount, static_cast<std::size_t>(ScreensaverSettings::kMostEntries));
    settings.entries.assign(count, {});
    for (std::size_t index = 0; index < count; ++index) {
        ScreensaverEntry& entry = settings.entries[index];
        entry.documentIndex = entry.group = static_cast<std::int32_t>(index);
    }
    settings.sortMode = ScreensaverSettings::KeepOrder;
    settings.random = false;
    settings.onePerGroup = false;
}

PlayOrder::PlayOrder(const ScreensaverSettings& settings, std::size_t itemCount, RandomSource random)
    : random(random && settings.random && settings.sortMode != ScreensaverSettings::Alphabetical),
      onePerGroup(settings.onePerGroup), draw(std::move(random))
{
    // Groups count only in sort mode 2; otherwise each entry is a group of its own.
    const bool byGroups = settings.sortMode == ScreensaverSettings::GroupByFirstCharacter;
    onePerGroup = onePerGroup && byGroups;
    std::map<std::int32_t, std::size_t> groupOfNumber;
    for (const ScreensaverEntry& entry : settings.entries) {
        if (entry.documentIndex < 0 || static_cast<std::size_t>(entry.documentIndex) >= itemCount)
            continue;
        const auto [place, isNew] =
            groupOfNumber.try_emplace(byGroups ? entry.group : -1 - std::ssize(groups), groups.size());
        if (isNew)
            groups.emplace_back();
        groups[place->second].items.push_back(entry.documentIndex);
    }
}

int PlayOrder::Next()
{
    const bool groupDone =
        currentGroup < 0 || onePerGroup || playedInGroup >= groups[static_cast<std::size_t>(currentGroup)].items.size();
    if (groupDone) {
        currentGroup = PickGroup();
        playedInGroup = 0;
    }
    ++playedInGroup;
    return PickMember(groups[static_cast<std::size_t>(currentGroup)]);
}

int PlayOrder::PickGroup()
{
    const int count = static_cast<int>(groups.size());
    if (!random || count == 1)
        return (currentGroup + 1) % count;
    // Another group than the one that has just played, so that random play is seen to change.
    const int pick = draw(currentGroup < 0 ? count : count - 1);
    return currentGroup >= 0 && pick >= currentGroup ? pick + 1 : pick;
}

int PlayOrder::PickMember(Group& group)
{
    const int count = static_cast<int>(group.items.size());
    if (onePerGroup && random && count > 1)
        return group.items[static_cast<std::size_t>(draw(count))];
    const int item = group.items[group.next];
    group.next = (group.next + 1) % group.items.size();
    return item;
}

}  // namespace Zuverida
