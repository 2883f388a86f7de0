#pragma once

// The choices that layers and samplers have, with their names. Each list is indexed by its enumeration.

#include "engine/graphics/shaders/sampler_states.h"

#include <array>
#include <cstddef>

namespace Zuverida {

template <typename Item, std::size_t N>
struct RenderStateList : std::array<Item, N> {
    using Value = decltype(Item::value);

    const Item& Get(Value value) const { return (*this)[static_cast<std::size_t>(value)]; }
    /// The position of a stored number; -1 when the list does not have it.
    int FindIndex(int value) const { return value >= 0 && value < static_cast<int>(N) ? value : -1; }
};

struct TaddressItem {
    TextureAddress value;
    const char* name;
};

struct TfilterItem {
    TextureFilter value;
    const char* name;
};

struct BlendingItem {
    BlendMode value;
    const char* name;
    const char* languageKey;
    bool blends;             ///< What lies behind shows through, so the layer does not write depth.
    bool needsTransparency;  ///< With opaque pictures it looks like Opacity, at a higher cost.
};

using Taddress = RenderStateList<TaddressItem, 4>;
using Tfilter = RenderStateList<TfilterItem, 6>;
using Blending = RenderStateList<BlendingItem, 4>;

const Taddress& GetTaddressList();
const Tfilter& GetTfilterList();
const Blending& GetBlendingList();

}  // namespace Zuverida
