#pragma once

#include "engine/model/file/effect_file.h"
#include "samples/builder/item_builder.h"

namespace Zuverida {

/// The identifiers of the items of the sample.
enum SampleId { kWallId = 11, kGustId, kLensId, kTorchId, kGlowId, kSparksId, kLogoId, kGridId };

/// A small file with something of everything:
///
///     Fire     animated folder with an icon, seen through Lens
///       Torch    Flame (own material, linked pictures; hits Wall, feels Gust) with the child type Smoke (shared
///       material)
///     Glow     3D emitter with an icon, a meta curve and a mask; far away Sparks stands in, then a copy of itself
///     Sparks   3D emitter
///     Wall, Gust, Lens    obstacle, wind, camera
///     Logo     picture for hosts
///     Grid     picture for the editor alone
///
/// It also has a picture list and a material that nothing uses.
CDoruvFileEditor MakeSampleEffect();

template <typename Item>
Item& SampleItem(const CDoruvFileEditor& file, SampleId id)
{
    return dynamic_cast<Item&>(*file.Root().FindById(id));
}

}  // namespace Zuverida
