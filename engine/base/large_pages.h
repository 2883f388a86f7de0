#pragma once

#include <cstddef>

namespace Zuverida {

/// Asks the system to back the whole large pages within a block of memory that has not been touched yet with large
/// pages, where it can: arrays that a frame streams through then cost fewer misses of the address translation. Only
/// advice; the memory and its contents stay as they are.
void AdviseLargePages(void* start, std::size_t bytes);

}  // namespace Zuverida
