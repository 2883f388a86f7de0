#include "engine/runtime/render/filling/strip_texture.h"

namespace Zuverida {
namespace {

float DivideOrZero(float value, float divisor)
{
    return divisor == 0 ? 0 : value / divisor;
}

}  // namespace

QuadCoordinates StripTexture::Map(const StripQuad& quad, const MATERIAL_FRAME& frame) const
{
    float left = frame.rect.left;
    float right = frame.rect.right;
    if (halves)
        (quad.start < 0 ? right : left) = left + (right - left) * 0.5f;
    const auto [top, bottom] = MapLength(quad, frame);
    return {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
}

std::pair<float, float> StripTexture::MapLength(const StripQuad& quad, const MATERIAL_FRAME& frame) const
{
    const float top = frame.rect.top;
    const float span = (frame.rect.bottom - top) * tiling;
    if (mode == StripTextureMode::EachSegment)
        return {top, top + span};

    const float toEnd = quad.stripLength - std::abs(quad.start);
    const auto at = [&](float distanceToEnd) {
        if (mode == StripTextureMode::Stretch)
            return top + span * DivideOrZero(distanceToEnd, quad.stripLength);
        if (ignoresFrameTop)
            return tiling * distanceToEnd / static_cast<float>(frame.fullHeight);
        return top + span * DivideOrZero(distanceToEnd, static_cast<float>(frame.drawnHeight) * pixelLength);
    };
    return {at(toEnd - quad.length), at(toEnd)};
}

}  // namespace Zuverida
