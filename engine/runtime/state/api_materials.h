#pragma once

#include <cstdint>
#include <vector>

namespace Zuverida {

struct PASS_STATE;
struct VertexNeeds;

/// One texture stage of a material, in the values of the state changes of the same names.
struct API_TEXTURE_STATES {
    std::int32_t addressU = 0, addressV = 0;
    std::int32_t colourOperation = 0, colourArgument1 = 0, colourArgument2 = 0;
    std::int32_t alphaOperation = 0, alphaArgument1 = 0, alphaArgument2 = 0;

    bool operator==(const API_TEXTURE_STATES&) const = default;
};

/// The whole state of a pass but for its atlas pages, for hosts that make a material of their own for each.
struct API_MATERIAL {
    enum Flag : std::int32_t { kAlphaTest = 1, kDepthTest = 2, kDepthWrite = 4 };

    std::int32_t blending = 0;
    std::vector<API_TEXTURE_STATES> textures;
    std::int32_t flags = 0;
    bool vertexColour = false;
    std::int32_t coordinateCount = 0;

    bool operator==(const API_MATERIAL&) const = default;
};

/// The distinct materials that the emitters of one context have drawn with. A material keeps its number, and its
/// texture records their address, for as long as the list lives.
class API_MATERIALS {
public:
    /// The number of the pass's material, which is appended when it is new.
    int Add(const PASS_STATE& state, const VertexNeeds& needs, bool withDepth);

    int GetCount() const { return static_cast<int>(materials.size()); }
    /// Null for a number that names none.
    const API_MATERIAL* Get(int index) const { return index >= 0 && index < GetCount() ? &materials[index] : nullptr; }

private:
    std::vector<API_MATERIAL> materials;
};

}  // namespace Zuverida
