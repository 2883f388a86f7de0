#pragma once

#include <QSize>

#include <vector>

namespace Zuverida::Gpu {

/// The sizes to which the X display can be switched, each once, by width and then height, at most `limit` of them;
/// empty when the display cannot tell.
std::vector<QSize> ListDisplaySizes(std::size_t limit = 100);

}  // namespace Zuverida::Gpu
