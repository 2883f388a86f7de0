#pragma once

#include "engine/runtime/render/array_layout.h"
#include "engine/runtime/render/drawing_order.h"

namespace Zuverida {

class CRenderChanges;

/// The draw calls of one frame.
struct DrawPlan {
    struct Draw {
        int firstIndex = 0, indexCount = 0;
        int material = kNoMaterial;
        int firstChange = 0, changeCount = 0;
    };

    std::vector<Draw> draws;
    std::vector<STATE_CHANGE> changes;
    /// By stage, the atlas page that the draws so far leave bound.
    std::vector<std::optional<int>> boundPages;

    RenderDraw Get(int draw) const;
};

/// Writes the index array in drawing order, and cuts it into a new draw wherever the host has something to change.
/// @param byLayers whether consecutive records of a batch go through each pass together, and not one by one.
void PlanDraws(const RenderFrame& frame, const DrawingOrder& order, const CRenderChanges& changes,
               const ArrayLayout& arrays, bool byLayers, DrawPlan& plan);

}  // namespace Zuverida
