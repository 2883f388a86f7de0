#pragma once

#include <QSize>

#include <vector>

namespace Zuverida::Gpu {

/// The sizes to which the X display can be switched, each once, by width and then height, at most `limit` of them;
/// empty when the display cannot tell.
std::vector<QSize> ListDisplaySizes(std::size_t limit = 100);

/// Whether a window manager runs on the X display, as it announces itself to other programs; without one, no window
/// becomes active unless a program makes it so, and the display may have no active window at all.
bool HasWindowManager();

}  // namespace Zuverida::Gpu
