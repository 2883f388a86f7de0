#pragma once

#include "engine/graphics/shaders/shader_composer.h"

#include <optional>
#include <string>

namespace Zuverida {

/// One composed program.
struct SHADER_ENTRY {
    std::string source;
    std::string shaderNames;  ///< One numbered line for each shader that went into it.
    std::string shaderNotes;  ///< Likewise.
    ShaderStage stage = ShaderStage::Vertex;
    ShaderLanguage language = ShaderLanguage::Hlsl;
};

/// Keeps each distinct composed program once, numbered in the order of creation, and tells the host of the new ones.
class CShaderManager {
public:
    /// The composer must outlive the manager. Without one, every pass is drawn without shaders.
    explicit CShaderManager(const ShaderComposer* shaderComposer = nullptr) : composer(shaderComposer) {}

    /// False when the group cannot be served by one pair of programs. Without a composer: true, and nothing happens.
    bool Compose(SHADER_MASTERING& mastering, const TechniqueGroup& group);

    /// The number of the program with this text, which is added when it is new.
    int AddProgram(std::string source, std::span<const SHADER_MASTERING_TECHNIQUE> techniques, ShaderStage stage,
                   ShaderLanguage language = ShaderLanguage::Hlsl);
    /// The number of the oldest program that the host has not yet been told of.
    std::optional<int> TakeNext();
    /// Null for a number that no program has. Valid until a program is added.
    const SHADER_ENTRY* GetShaderInfo(int number) const;
    int GetProgramCount() const { return static_cast<int>(programs.size()); }
    void Clear();

private:
    const ShaderComposer* composer;
    std::vector<SHADER_ENTRY> programs;
    int nextToReport = 0;
};

}  // namespace Zuverida
