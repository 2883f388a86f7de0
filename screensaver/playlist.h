#pragma once

#include "engine/base/bytes.h"
#include "engine/base/screensaver_settings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zuverida {

/// What the screensaver can play: the emitters and the folders that play as one group, numbered as the builder
/// numbers them, in the order of the tree. A path is as `Doruv_LoadEmitter` takes it.
struct PlayableItem {
    std::string name;
    std::string path;
};

/// The playable items of an effect file; nothing when the file cannot be read.
std::optional<std::vector<PlayableItem>> ListPlayableItems(ByteView effect);

/// When the playlist does not fit the effect (another number of entries than playable items), one entry for each
/// item in the order of the tree, and the order options that go with it.
void FitPlaylist(ScreensaverSettings& settings, std::size_t itemCount);

/// The order in which the entries of a playlist play, by its sort, random and one-per-group rules. The entries are in
/// list order already, as the builder sorted them; sort mode 2 plays them by groups.
class PlayOrder {
public:
    /// Answers a number from 0 to `count` - 1.
    using RandomSource = std::function<int(int count)>;

    /// Entries whose item does not exist are left out.
    PlayOrder(const ScreensaverSettings& settings, std::size_t itemCount, RandomSource random);

    bool IsEmpty() const { return groups.empty(); }
    /// The document index of the item that plays next; the first call answers the first. Never call it when empty.
    int Next();

private:
    struct Group {
        std::vector<int> items;
        /// The member that plays next.
        std::size_t next = 0;
    };

    int PickGroup();
    int PickMember(Group& group);

    std::vector<Group> groups;
    bool random;
    bool onePerGroup;
    RandomSource draw;
    int currentGroup = -1;
    /// Of the group that is playing all its members.
    std::size_t playedInGroup = 0;
};

}  // namespace Zuverida
