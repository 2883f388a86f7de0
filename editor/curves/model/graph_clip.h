#pragma once

#include "engine/base/bytes.h"
#include "engine/curves/curve.h"

#include <optional>

namespace Zuverida {

inline constexpr const char* DORUV_PARTICLES_CLIPBOARD_FORMAT_DIAGRAM = "DORUV_PARTICLES_CLIPBOARD_FORMAT_DIAGRAM";

/// Points of a graph as the clipboard carries them.
struct GRAPH_CLIP {
    /// The number of the parameter that they come from.
    int source = -1;
    std::vector<std::vector<CPset>> lines;
    /// The source's output range; both 0 where it has none.
    float lower = 0;
    float upper = 0;

    static GRAPH_CLIP FromSelection(const CParamLib& curve, int lineCount, int parameter);
    /// None unless all of it is sound.
    static std::optional<GRAPH_CLIP> FromBytes(ByteView bytes);

    void Serialize(Archive& archive);

    /// Scales the points down to the curve's grid where they exceed it, and selects them. Without `merge` they replace
    /// the lines that they go to. The output range comes along into the parameter that it is from.
    void PasteInto(CParamLib& curve, int lineCount, int parameter, bool merge) const;
};

}  // namespace Zuverida
