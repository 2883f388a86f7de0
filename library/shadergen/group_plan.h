#pragma once

// Everything that is decided about a group of techniques before a line of its programs is written. A plan points into
// the group's shaders and materials, and changes none of them. Offsets are those of packed_slots.h.

#include "engine/graphics/shaders/technique.h"
#include "engine/runtime/render_states/render_state.h"

#include <optional>

namespace Zuverida {

struct LayerPlan {
    const CTrackMaterial* layer = nullptr;
    int textureSlot = 0;
    /// Within the group, the number of the rectangle uniform from which the vertex program makes the coordinates.
    /// Without one they come with the vertices.
    std::optional<int> rectangle;
    int offset = 0;  ///< Of the coordinates among the outputs and, when the vertices have them, among the inputs.
};

/// A value of each particle that one of a technique's shaders reads. Each reference of a shader has its own, even where
/// the other shader reads the same value.
struct InputPlan {
    const SHADER_INPUT* record = nullptr;  ///< The shader's reference.
    SHADER_INPUT input;
    bool readByVertex = false;
    bool readByPixel = false;
    int offset = 0;
    int forwardedOffset = 0;  ///< Among the outputs, when the pixel shader reads it.

    bool IsReadBy(ShaderStage stage) const { return stage == ShaderStage::Pixel ? readByPixel : readByVertex; }
};

/// A value that a technique's vertex shader hands to its pixel shader.
struct VaryingPlan {
    std::string name;  ///< As users write it.
    int componentCount = 0;
    int number = 0;  ///< Among the technique's varyings of that size.
    int offset = 0;
};

struct TechniquePlan {
    const SHADER_MASTERING_TECHNIQUE* member = nullptr;
    std::vector<LayerPlan> layers;
    std::vector<PASS_COORDINATES> coordinateSets;
    int firstRectangle = 0;
    std::vector<const CTrackMaterial*> rectangleLayers;
    std::vector<InputPlan> inputs;
    std::vector<int> forwardedInputs;  ///< Indices into `inputs`, in the order of the pixel shader.
    std::vector<VaryingPlan> varyings;
    /// Where the constants of its two shaders start in the lists of the two programs.
    int firstVertexConstant = 0;
    int firstPixelConstant = 0;
};

struct GroupPlan {
    SHADER_MASTERING mastering;
    std::vector<TechniquePlan> techniques;
    /// By slot: those of layers, each as its first user has it, then those of sampler variables.
    std::vector<PASS_TEXTURE> textures;
    /// Each reference once, as the first technique that has it has it.
    std::vector<InputPlan> inputs;
    int inputScalarCount = 0;
    int outputScalarCount = 0;

    /// With several techniques, scalar 0 on both sides tells which one a vertex belongs to.
    bool HasTechniqueNumber() const { return techniques.size() > 1; }
    VertexNeeds GetVertexNeeds() const
    {
        return {inputScalarCount, mastering.usesNormals, mastering.usesTangents, mastering.usesColour};
    }
};

/// Nothing when the group exceeds one of its limits, or a technique does not suit its material.
std::optional<GroupPlan> PlanGroup(const TechniqueGroup& group);

}  // namespace Zuverida
