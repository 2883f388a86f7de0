#pragma once

#include "engine/graphics/shaders/shader_profiles.h"

#include <array>
#include <span>
#include <vector>

namespace Zuverida {

class CDoruvEmitter;
class CMaterialLink;
class CParticlesLib;
class CShader;
class CShaderFolder;
class CShaderManager;
class CTechnique;
class CTrackMaterial;
class CValue;
struct RENDER_PASS;
struct RENDER_TYPE_STATES;

/// The program number of a pass that is drawn without shaders.
inline constexpr int kNoProgram = -1;

/// One pass that is drawn with a technique. Nothing here is owned; it lives for one set-up of the render states.
struct SHADER_MASTERING_TECHNIQUE {
    // Filled by the render set-up.
    RENDER_TYPE_STATES* typeStates = nullptr;
    RENDER_PASS* pass = nullptr;  ///< Receives the texture slots, the vertex format and the program numbers.
    const CTechnique* technique = nullptr;
    const CShader* vertexShader = nullptr;
    const CShader* pixelShader = nullptr;
    const CParticlesLib* particlesType = nullptr;

    // Filled by the composer.
    int firstRectangle = 0;  ///< The number, within the group, of the first rectangle uniform below.
    /// The layers whose texture coordinates come from a rectangle uniform.
    std::vector<const CTrackMaterial*> rectangleLayers;

    const CShader* GetShader(ShaderStage stage) const
    {
        return stage == ShaderStage::Pixel ? pixelShader : vertexShader;
    }
};

/// A variable that a composed program declares.
struct SHADER_VALUE_REF {
    const CValue* value = nullptr;
    int samplerRegister = -1;
    const CMaterialLink* materialLink = nullptr;  ///< Of the first particle type that needs it.
};

/// A configuration constant of a composed program.
struct MASTERING_CONSTANT {
    int componentCount = 0;  ///< 0 for a uniform that follows a variable of the emitter.
    std::array<float, 4> values{};
    int variableIndex = -1;
    int emitterIndex = 0;  ///< The emitter of the group that has the variable.
};

/// What the two programs of a group need from the renderer. The composer fills it.
struct SHADER_MASTERING {
    struct Program {
        std::vector<SHADER_VALUE_REF> uniforms;
        std::vector<MASTERING_CONSTANT> constants;
    };

    bool usesNormals = false;
    bool usesTangents = false;
    bool usesColour = false;
    int layerTextureCount = 0;  ///< Sampler stages taken by material layers. Those of sampler variables follow.
    int rectangleCount = 0;
    Program vertex;
    Program pixel;

    Program& Of(ShaderStage stage) { return stage == ShaderStage::Pixel ? pixel : vertex; }
    const Program& Of(ShaderStage stage) const { return stage == ShaderStage::Pixel ? pixel : vertex; }

    /// Forgets all it held, then takes the other's flags, counts and uniforms. The constants stay empty: they are
    /// what the renderer makes the run-time constants of the other's programs from, and belong to those programs.
    void CopyFrom(const SHADER_MASTERING& other)
    {
        *this = {};
        usesNormals = other.usesNormals;
        usesTangents = other.usesTangents;
        usesColour = other.usesColour;
        layerTextureCount = other.layerTextureCount;
        rectangleCount = other.rectangleCount;
        vertex.uniforms = other.vertex.uniforms;
        pixel.uniforms = other.pixel.uniforms;
    }
};

/// Techniques that are to be drawn with one pair of programs.
struct TechniqueGroup {
    std::span<SHADER_MASTERING_TECHNIQUE> techniques;
    const CShaderFolder& shaders;
    const CShaderFolder& variables;
    const CDoruvEmitter* emitter = nullptr;
    bool readsBackbuffer = false;  ///< The passes come from the materials' post-process tables.
    bool allowRectangles = true;   ///< Otherwise every layer gets texture coordinates in the vertices.
    ShaderLanguage language = ShaderLanguage::Hlsl;
    int textureLimit = 8;
    int registerLimit = 8;
};

/// Writes shader source. The engine has none of its own; a program that wants shaders gives one to its CShaderManager.
class ShaderComposer {
public:
    virtual ~ShaderComposer() = default;

    /// Adds one vertex and one pixel program for the whole group to `programs`, and fills `mastering`, the techniques
    /// and their passes. False, with no program added and no pass changed, when the group cannot be composed.
    virtual bool Compose(SHADER_MASTERING& mastering, const TechniqueGroup& group, CShaderManager& programs) const = 0;
};

}  // namespace Zuverida
