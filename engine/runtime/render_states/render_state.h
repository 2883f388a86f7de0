#pragma once

#include "engine/graphics/materials/layer_tables.h"
#include "engine/graphics/materials/pass_state.h"
#include "engine/graphics/shaders/particle_inputs.h"

#include <vector>

namespace Zuverida {

/// The material number of a pass that the host has not been told of.
inline constexpr int kNoMaterial = -1;

/// One pair of texture coordinates in the vertices of a pass.
struct PASS_COORDINATES {
    const CTrackMaterial* source = nullptr;  ///< the layer whose keys move them
    int textureSlot = 0;                     ///< the texture of the pass whose frames they follow
    int offset = 0;                          ///< of u among the coordinate values of a vertex; v follows
    int uvSet = 0;                           ///< the set of a model that they are read from
};

/// One value that a program reads per particle. It travels among the coordinate values.
struct PASS_INPUT {
    ParticleInput input = ParticleInput::Unset;  ///< `Unset` for the constant
    int variable = -1;                           ///< for `User`, the number among the type's curve variables
    float constant = 0;
    int offset = 0;
};

/// One drawing of a type's particles. A composer fills the base, `needs`, `coordinates` and `inputs`; the passes that
/// it leaves without programs are set up for texture stages.
struct RENDER_PASS : PASS_MATERIAL {
    const LAYER_ENTRY* entry = nullptr;

    VertexNeeds needs;
    std::vector<PASS_COORDINATES> coordinates;
    std::vector<PASS_INPUT> inputs;
    /// The vertex program makes the coordinates from a rectangle, and tells the corners apart by marks on them.
    bool hasTextureRects = false;

    int meshLayout = -1;  ///< with it, `uvSet` counts within the layout's selection
    /// The material that the host draws the pass with in a frame that leaves some particles to the depth buffer...
    int material = kNoMaterial;
    /// ...and in one that leaves none. The same, unless the list keeps a material without the depth test for it.
    int materialWithoutDepth = kNoMaterial;

    int GetMaterial(bool depthInUse) const { return depthInUse ? material : materialWithoutDepth; }
};

/// The passes that draw one material slot of a particles type. There is at least one.
struct RENDER_STATE {
    const LAYER_SLOT* slot = nullptr;
    std::vector<RENDER_PASS> passes;
    int stateIndex = 0;  ///< within its list

    int GetPassCount() const { return static_cast<int>(passes.size()); }
};

/// How one particles type of one part is drawn.
struct RENDER_TYPE_STATES {
    CParticlesLib* particlesType = nullptr;
    int emitterIndex = 0;  ///< among the parts
    bool models = false;
    /// In ascending order of their slots. A type without models has at most one; none means that it is not drawn.
    std::vector<RENDER_STATE> states;

    /// The set of the type's models that a layer reads: the first when they lack the one that it names.
    int ChooseUvSet(const CTrackMaterial& layer) const;
};

}  // namespace Zuverida
