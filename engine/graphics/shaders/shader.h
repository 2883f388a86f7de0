#pragma once

#include "engine/graphics/shaders/particle_inputs.h"
#include "engine/graphics/shaders/shader_item.h"
#include "engine/graphics/shaders/shader_profiles.h"

#include <array>
#include <vector>

namespace Zuverida {

/// A shader's code in the language of one profile.
struct SHADER_CODE {
    std::int32_t profile = kDefaultShaderProfile;
    std::string code;

    void Serialize(Archive& archive);
};

/// A named number or vector in a shader's code, which each technique may give its own value.
struct SHADER_CONSTANT {
    std::int32_t identifier = 0;
    /// 1 to 4, or 0 for a constant that is bound to a variable of the emitter. As stored, so check before use.
    std::int32_t componentCount = 0;
    std::string name = "param";
    std::string notes;
    std::array<float, 4> values{1.0f, 1.0f, 1.0f, 1.0f};  ///< The defaults.

    void Serialize(Archive& archive);
};

/// Transfers what shader and technique constants begin with, and returns the record's version.
int SerializeConstantHeader(Archive& archive, std::int32_t marker, std::int32_t& identifier,
                            std::int32_t& componentCount);

enum class CompileStatus {
    Unknown,
    Compiled,
    Failed,
};

/// A vertex or pixel program, or a function that programs include.
class CShader final : public CShaderBaseItem {
public:
    static constexpr ShaderItemKind kKind = ShaderItemKind::Shader;

    ShaderItemKind GetItemKind() const override { return kKind; }
    std::unique_ptr<CShaderItem> Clone() const override { return std::make_unique<CShader>(*this); }
    int GetImageIndex() const override { return IsPixelShader() ? kPixelShaderImage : kShaderItemImage; }
    /// Profiles without code are not stored.
    void Serialize(Archive& archive) override;

    bool IsProgram() const { return !isFunction; }
    bool IsPixelShader() const { return stage == ShaderStage::Pixel; }
    bool LinksValue(std::int32_t valueId) const;

    /// The code for the current profile; empty when there is none.
    std::string_view GetCode() const;
    /// Forgets the outcome of the last compilation, so that the new code is tried.
    void SetCode(std::string code);
    /// The entry of the current profile, which is appended when it is missing.
    SHADER_CODE& GetCodeEntry();

    bool isFunction = false;
    ShaderStage stage = ShaderStage::Vertex;
    std::int32_t currentProfile = kDefaultShaderProfile;
    std::vector<SHADER_CODE> codeEntries;
    std::vector<std::int32_t> valueLinks;     ///< Identifiers in the variable folder.
    std::vector<std::int32_t> functionLinks;  ///< Identifiers in the shader folder.
    std::vector<SHADER_INPUT> particleInputs;
    std::vector<SHADER_CONSTANT> constants;

    /// Whoever compiles records the outcome on the shaders that it was given, which it may not change otherwise.
    void SetCompileStatus(CompileStatus status, std::string message = {}) const
    {
        compileStatus = status;
        compileMessage = std::move(message);
    }

    /// The outcome of the last compilation. Not stored.
    mutable CompileStatus compileStatus = CompileStatus::Unknown;
    mutable std::string compileMessage;  ///< What the compiler said of the last failure.
};

}  // namespace Zuverida
