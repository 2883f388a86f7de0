#pragma once

#include "engine/base/bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zuverida {

class Archive;

/// The resources of a built screensaver (see appended_resources.h).
inline constexpr char kOptionsResource[] = "OPTIONS";
inline constexpr char kEffectResource[] = "PTC";
/// The title, as UTF-8.
inline constexpr char kTitleResource[] = "STRING1";

/// One item of a screensaver's playlist: an emitter, or a folder that plays as one group.
struct ScreensaverEntry {
    /// As the project tree shows it.
    std::string name;
    /// The project tree's picture of the item; only the builder's list uses it.
    std::int32_t pictureIndex = -1;
    /// The number of the item among the playable items of the effect, counted from 0 in the order of the tree.
    std::int32_t documentIndex = -1;
    /// In sort mode 2 the play group, numbered from 0 in list order, and 255 for an empty name; otherwise the
    /// entry's position in the list.
    std::int32_t group = -1;

    void Serialize(Archive& archive);
    bool operator==(const ScreensaverEntry&) const = default;
};

/// What a built screensaver is told by the editor: its title and about text, the screen, the order of play and the
/// texture options. The same bytes, with no header, are the "OPTIONS" resource of a built screensaver, its fallback
/// "data.sco", screensaver projects (".nytep") and the editor's last settings ("nyte1.pto").
struct ScreensaverSettings {
    static constexpr int kMostEntries = 2000;
    /// The longest title, about text or name that is stored; longer ones are cut at a character's start.
    static constexpr std::size_t kLongestText = 65'533;
    static constexpr std::int32_t kEmptyNameGroup = 255;

    enum SortMode : std::int32_t { KeepOrder = 0, Alphabetical = 1, GroupByFirstCharacter = 2 };
    enum TextureFilter : std::int32_t { NoFiltering = 0, PointFiltering = 1, LinearFiltering = 2 };

    std::string title = "Zuverida Doruv Ziridiriv";
    std::string about;
    /// The screen, in pixels.
    std::int32_t width = 1024;
    std::int32_t height = 768;
    /// Switches the display to `width` x `height`; otherwise the desktop's mode stays.
    bool changeDisplayMode = false;
    std::int32_t sortMode = KeepOrder;
    /// The next emitter, or group, is picked at random.
    bool random = false;
    /// In sort mode 2: one emitter of a group plays, then another group.
    bool onePerGroup = true;
    std::int32_t textureFilter = LinearFiltering;
    bool mipMaps = true;
    /// The playlist, at most `kMostEntries`.
    std::vector<ScreensaverEntry> entries;

    /// Reading refuses an entry count below 0 or above `kMostEntries`. Storing writes at most that many entries,
    /// and a 0 for the reserved byte.
    void Serialize(Archive& archive);

    Bytes ToBytes() const;
    /// @throws ArchiveError for bytes that hold no whole record.
    static ScreensaverSettings FromBytes(ByteView bytes);

    bool operator==(const ScreensaverSettings&) const = default;
};

/// `text` without what goes beyond `ScreensaverSettings::kLongestText` bytes, and without a character cut in two.
std::string CutToStoredLength(const std::string& text);

}  // namespace Zuverida
