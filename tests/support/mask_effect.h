#pragma once

#include "engine/curves/keys/mask.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/file/effect_file.h"
#include "engine/tracks/track.h"
#include "samples/builder/effect_builder.h"

#include <cmath>

namespace Zuverida {

/// An effect whose emitter "Masked" has a mask keyed at frame 0 with a square of 4 points and at frame 10 with a
/// hexagon of 6.
inline CDoruvFileEditor MakeMaskedEffect()
{
    CDoruvFileEditor effect;
    const auto emitter = MakeEmitter("Masked");
    CPropertyMask& mask = emitter->GetTrack(false).AddMask();
    const auto keyed = [&](int frame, std::vector<VECTOR2> corners) {
        auto key = std::make_unique<CKeyMaskShape>();
        key->SetFrame(frame);
        CContour& contour = key->form.contours.emplace_back();
        contour.closed = true;
        for (const VECTOR2& corner : corners) {
            CPset& point = contour.points.emplace_back();
            point.position = corner;
            point.outHandle = {3, 1};
        }
        mask.shape.AddKey(std::move(key));
    };
    keyed(0, {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}});
    std::vector<VECTOR2> hexagon;
    for (int i = 0; i < 6; ++i)
        hexagon.push_back(
            {40 * std::cos(static_cast<float>(i) * 1.0471976f), 40 * std::sin(static_cast<float>(i) * 1.0471976f)});
    keyed(10, hexagon);
    effect.Root().InsertChild(emitter);
    return effect;
}

/// The points of each key of the first mask of an item's flat track, key after key.
inline std::vector<std::vector<VECTOR2>> MaskPoints(const CItem2& item)
{
    std::vector<std::vector<VECTOR2>> keys;
    const CPropertyMask* mask = item.GetTrack(false).GetKeyProperty(0);
    if (!mask)
        return keys;
    for (int k = 0; k < mask->shape.GetKeyCount(); ++k) {
        std::vector<VECTOR2>& points = keys.emplace_back();
        for (const CContour& contour : mask->shape.GetKey(k).form.contours)
            for (const CPset& point : contour.points)
                points.push_back(point.position);
    }
    return keys;
}

}  // namespace Zuverida
