#pragma once

#include "engine/tracks/picture_data.h"

#include <cstdint>

namespace Zuverida {

enum class TextureFilter { None, Point, Linear, Anisotropic, PyramidalQuad, GaussianQuad, Last = GaussianQuad };

/// How a texture is sampled, as the sampler block of a shader text states it.
struct SAMPLER_STATES {
    TextureAddress addressU = TextureAddress::Wrap;
    TextureAddress addressV = TextureAddress::Wrap;
    std::uint32_t borderColour = 0;  ///< 0xAARRGGBB.

    bool hasFilters = false;  ///< Whether the next two count.
    TextureFilter magFilter = TextureFilter::None;
    TextureFilter minFilter = TextureFilter::None;

    bool hasMipFilter = false;  ///< Whether the next three count.
    TextureFilter mipFilter = TextureFilter::None;
    std::int32_t mipLodBias = 0;
    std::uint32_t maxMipLevel = 0;

    std::uint32_t maxAnisotropy = 1;

    bool UsesBorderColour() const { return addressU == TextureAddress::Border || addressV == TextureAddress::Border; }
    bool UsesAnisotropy() const;
    void Serialize(Archive& archive);
};

}  // namespace Zuverida
