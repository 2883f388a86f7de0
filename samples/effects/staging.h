#pragma once

// What the sample effects have in common. Each fills about 600 x 700 pixels around the origin.
// Emitters and particle types are listed like layers: the first is drawn in front.

#include "samples/art/painting.h"
#include "samples/art/sprites.h"
#include "samples/builder/effect_builder.h"
#include "samples/builder/item_builder.h"

namespace Zuverida {

/// Every emitter runs unseen for the first of these seconds, so that it is full at once, and loops back to there at
/// the second. Whatever is keyed repeats within the first.
inline constexpr int kLoopStart = 5, kLoopEnd = 45;
inline constexpr int kDurationSeconds = 50;

/// An animated folder. Colours are 0xRRGGBB.
CFolder& AddGroup(CFolder& root, std::string name, std::uint32_t backgroundColour);
void SetBackground(CItem2& item, std::uint32_t colour);
/// How the scene first shows a 3D item: from this many degrees above the horizon.
void SetOrbit(CItem2& item, float elevation, float zoom);

/// A looping point with a seed of its own, which sends particles in all directions.
CParticleSystemLib& AddEmitter(CFolder& folder, std::string name, VECTOR2 position = {});
/// A type with one particle that stands still and shows a picture, `width` pixels wide.
TypeBuilder AddStill(CParticleSystemLib& emitter, std::string name, const Filer& picture, float width);
/// The same in an emitter of its own.
TypeBuilder AddScenery(CFolder& folder, const std::string& name, const Filer& picture, VECTOR2 position, float width);

/// Leaves room above and below the values in every graph, and gives events the names of their targets.
void PrepareForEditing(const CFolder& root);
/// Plays every folder and emitter in `root` once and keeps the largest box that its particles fill, as the editor's
/// bounding-box dialog does, so that a host can cull with it.
void StoreLargestBoxes(const CFolder& root);

}  // namespace Zuverida
