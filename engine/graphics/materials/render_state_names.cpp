#include "engine/graphics/materials/render_state_names.h"

namespace Zuverida {

const Taddress& GetTaddressList()
{
    static constexpr Taddress kList{{{
        {TextureAddress::Wrap, "Wrap"},
        {TextureAddress::Mirror, "Mirror"},
        {TextureAddress::Clamp, "Clamp"},
        {TextureAddress::Border, "Border"},
    }}};
    return kList;
}

const Tfilter& GetTfilterList()
{
    static constexpr Tfilter kList{{{
        {TextureFilter::None, "NONE"},
        {TextureFilter::Point, "POINT"},
        {TextureFilter::Linear, "LINEAR"},
        {TextureFilter::Anisotropic, "ANISOTROPIC"},
        {TextureFilter::PyramidalQuad, "PYRAMIDALQUAD"},
        {TextureFilter::GaussianQuad, "GAUSSIANQUAD"},
    }}};
    return kList;
}

const Blending& GetBlendingList()
{
    static constexpr Blending kList{{{
        {BlendMode::Normal, "Normal", "Blending_Normal", true, true},
        {BlendMode::Add, "Add", "Blending_Add", true, false},
        {BlendMode::Opacity, "Opacity", "Blending_Opacity", false, false},
        {BlendMode::Mask, "Mask", "Blending_Mask", false, true},
    }}};
    return kList;
}

}  // namespace Zuverida
