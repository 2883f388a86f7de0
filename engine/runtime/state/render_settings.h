#pragma once

#include "engine/graphics/materials/state_changes.h"

namespace Zuverida {

/// How a host wants to be told of render states.
struct RenderStateSettings {
    StateChangeFilter filter;
    /// A draw reports only what differs from the draw before it. Otherwise any change brings the whole state.
    bool deltaMode = true;

    bool operator==(const RenderStateSettings& other) const
    {
        return filter.suppressed == other.filter.suppressed && filter.depth == other.filter.depth &&
               filter.programs == other.filter.programs && deltaMode == other.deltaMode;
    }
};

}  // namespace Zuverida
