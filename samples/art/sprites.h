#pragma once

#include "engine/pictures/filer.h"

#include <vector>

/// The pictures of particles. All are white, and those that have a direction point up. Each is painted once.
namespace Zuverida::Sprites {

/// A soft round light.
const Filer& Glow();
/// A bright point in a faint halo.
const Filer& Spark();
/// A point of light with four rays.
const Filer& Flare();
const Filer& Ring();
const Filer& Snowflake();
/// A line that is bright at its head and tapers to its tail: for what moves fast, and for trails.
const Filer& Streak();
/// A bright core in a halo, alike all along its height: for beams.
const Filer& Filament();

/// Several of a kind, for particles to choose from.
const std::vector<Filer>& Puffs();
const std::vector<Filer>& Flames();

}  // namespace Zuverida::Sprites
