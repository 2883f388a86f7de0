#pragma once

#include "engine/graphics/materials/layer_tables.h"
#include "engine/runtime/render_states/render_state.h"

#include <string>

namespace Zuverida {

class ProgramConstants;

enum class SetupStatus {
    Success = 1,
    CompileFailed,
    ShaderAbsent,
    CannotUnite,
    FinalShaderFailed,  ///< for a host to set when its device refuses a composed program
};

/// What came of the techniques of a render list.
struct TechniqueSetup {
    /// The first problem. The passes that it concerns are drawn without shaders.
    SetupStatus status = SetupStatus::Success;
    std::string message;

    /// Some pass has programs, so coordinate values are packed four to an array.
    bool usesShaders = false;
    bool fixedFunction = true;  ///< some pass has none
    bool needsNormals = false;
    bool needsTangents = false;

    int groupCount = 0;  ///< pairs of programs
    int vertexConstantTotal = 0;
    int pixelConstantTotal = 0;
    /// The values that the techniques of the programs pass from vertex to pixel program.
    int varyingTotal = 0;
    int maxLayerStages = 0;
};

/// Gives every pass its textures and its vertex contents: through as few composed programs as will serve the passes
/// that have a technique, and through texture stages for the others.
TechniqueSetup SetupTechniques(const CDoruvEmitter& emitter, LayerTableKind list, std::span<RENDER_TYPE_STATES> types,
                               ProgramConstants& constants);

}  // namespace Zuverida
