#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zuverida {

/// What a run of the screensaver does, from its command line: "/S" (or nothing) plays full screen, "/C" shows the
/// About box, "/P WINDOW" plays inside the window of that number. Options take "/" or "-", in any case, and a number
/// may follow the option after a colon ("/P:1234"); "/C:1234" names the window that asks, and counts as "/C".
struct CommandLine {
    enum class Action { Play, About, Preview };

    Action action = Action::Play;
    /// For a preview: the X window to draw into.
    std::uint64_t window = 0;

    /// Nothing for a command line that means none of these.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& arguments);
};

/// A program whose name ends in ".scr", in any case, is a screensaver: it ends on a key or a real move of the mouse.
/// Any other is a viewer, which ends on Escape or when its window is closed.
bool IsScreensaverName(const std::string& path);

}  // namespace Zuverida
