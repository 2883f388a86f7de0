#pragma once

#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>

namespace Zuverida {

/// Whether the X display that the environment names can be opened.
bool HasDisplay();
/// A connection to the X display that the environment names, or none. Held while the window system connects, it
/// keeps a display that has no other client from resetting in between.
std::shared_ptr<void> ConnectToDisplay();

/// The size of another program's X window; nothing when there is no such window.
std::optional<QSize> GetWindowSize(std::uint64_t window);

/// Switches the X display to another size for as long as it lives, and back to the desktop's afterwards.
class DisplayModeSwitch {
public:
    /// Nothing changes when the display offers no such size, or cannot change its size at all.
    DisplayModeSwitch(int width, int height);
    DisplayModeSwitch(const DisplayModeSwitch&) = delete;
    DisplayModeSwitch& operator=(const DisplayModeSwitch&) = delete;
    ~DisplayModeSwitch();

    bool IsSwitched() const { return state != nullptr; }

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace Zuverida
