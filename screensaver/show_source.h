#pragma once

#include "engine/base/bytes.h"
#include "engine/base/screensaver_settings.h"
#include "screensaver/playlist.h"

#include <optional>
#include <string>

namespace Zuverida {

/// Everything that a run plays, checked.
struct Show {
    ScreensaverSettings settings;
    std::string title;
    Bytes effect;
    std::vector<PlayableItem> items;
};

struct [[nodiscard]] LoadedShow {
    std::optional<Show> show;
    /// Why there is none.
    std::string error;
};

/// Takes the settings, the effect and the title from the resources of `program`, the bytes of the screensaver's own
/// file. Without the "OPTIONS" resource the settings come from "data.sco" in `folder`, or are the defaults; without
/// the "PTC" resource the effect is "data.sce" in `folder`. The playlist is fitted to the effect.
LoadedShow LoadShow(ByteView program, const std::string& folder);

/// Why there is no effect when the program carries none and `folder` has no "data.sce": the message names the folder.
std::string DescribeMissingEffect(const std::string& folder);

/// Only the title, for the About box: nothing is checked, and what cannot be read leaves the defaults.
ScreensaverSettings LoadTitleAndAbout(ByteView program, const std::string& folder);

}  // namespace Zuverida
