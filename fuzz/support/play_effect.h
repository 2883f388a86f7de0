#pragma once

// What the fuzz targets do with whatever they were given: the same calls that a game makes, in the current context.

#include <cstddef>
#include <cstdint>

namespace Zuverida::Fuzz {

/// A memory stream that reads the bytes, and ends with them; 0 for none, such as for no bytes at all.
int OpenSizedStream(const std::uint8_t* data, std::size_t size);

/// Loads every emitter of an open effect file, lays out the pictures, and plays and fills a few frames of each. The
/// emitters and the file go again before it returns.
void PlayEffectFile(int file);

/// Plays a few frames of a loaded emitter and fills its arrays, as a game would.
void PlayFrames(int emitter, int frames);

}  // namespace Zuverida::Fuzz
