#include "engine/graphics/shaders/sampler_states.h"

#include "engine/base/archive.h"

namespace Zuverida {

bool SAMPLER_STATES::UsesAnisotropy() const
{
    constexpr TextureFilter kAnisotropic = TextureFilter::Anisotropic;
    return (hasFilters && (magFilter == kAnisotropic || minFilter == kAnisotropic)) ||
           (hasMipFilter && mipFilter == kAnisotropic);
}

void SAMPLER_STATES::Serialize(Archive& archive)
{
    archive.TransferEnum(addressU, TextureAddress::Border);
    archive.TransferEnum(addressV, TextureAddress::Border);
    archive.Transfer(borderColour, hasMipFilter, hasFilters);
    archive.TransferEnum(magFilter, TextureFilter::Last);
    archive.TransferEnum(minFilter, TextureFilter::Last);
    archive.TransferEnum(mipFilter, TextureFilter::Last);
    archive.Transfer(mipLodBias, maxMipLevel, maxAnisotropy);
}

}  // namespace Zuverida
