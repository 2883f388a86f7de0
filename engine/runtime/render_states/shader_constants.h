#pragma once

#include "engine/graphics/shaders/shader_composer.h"
#include "engine/graphics/shaders/variable_types.h"

#include <deque>
#include <optional>

namespace Zuverida {

/// A value that a composed program takes from the effect. Its texts and data last as long as its list is built.
struct PROGRAM_CONSTANT {
    int program = kNoProgram;
    const char* name = "";
    const char* typeName = "";
    VariableKind typeKind = VariableKind::Float;
    int elements = 0;
    int size = 0;                ///< bytes
    const void* data = nullptr;  ///< null for a sampler
    int samplerStage = -1;
    /// That of the item whose value it is: the one that an automatic variable is known by.
    const char* valueName = "";
};

/// The constants of all programs of one render list.
class ProgramConstants {
public:
    ProgramConstants() = default;
    ProgramConstants(const ProgramConstants&) = delete;
    ProgramConstants& operator=(const ProgramConstants&) = delete;

    std::span<const PROGRAM_CONSTANT> All() const { return constants; }

    /// Takes those of the two programs that were composed for `techniques`.
    void Add(const SHADER_MASTERING& mastering, std::span<const SHADER_MASTERING_TECHNIQUE> techniques);
    /// Evaluates those that follow a curve of the emitter, if its time has changed.
    void RefreshMetaValues(const CDoruvEmitter& emitter);
    void Clear();

private:
    struct DIAGRAM_CONSTANT {
        int variableIndex;
        int emitterIndex;
        float value = 0;
    };

    void AddVariables(const SHADER_MASTERING::Program& source, int program);
    void AddRectangles(const SHADER_MASTERING_TECHNIQUE& technique);
    void AddCurves(const SHADER_MASTERING::Program& source, int program);

    std::vector<PROGRAM_CONSTANT> constants;
    std::deque<DIAGRAM_CONSTANT> curves;  ///< `constants` point at their values
    std::optional<double> refreshTime;
};

}  // namespace Zuverida
