#pragma once

#include "engine/graphics/shaders/shader_composer.h"
#include "library/shadergen/source_composer.h"

#include <map>
#include <mutex>
#include <string>

namespace Zuverida {

/// Composes as the shared library does, and lets a group have programs only when both compile and link for the
/// scene's device. A group whose programs do not is left as it was, so that its passes draw with texture stages.
///
/// A group whose shaders are all written in GLSL is composed in the composer's GLSL form, completed into whole
/// programs, since the library's HLSL around GLSL code compiles nowhere.
class CheckedComposer final : public ShaderComposer {
public:
    bool Compose(SHADER_MASTERING& mastering, const TechniqueGroup& group, CShaderManager& programs) const override;

    /// What the compiler said of the last group of this emitter that did not compile since the last call, which
    /// forgets it; empty when none failed.
    std::string TakeFailure(const CDoruvEmitter* emitter) const;

    /// GLSL when every shader of the group is written in it, else the group's own language.
    static ShaderLanguage ChooseLanguage(const TechniqueGroup& group);

private:
    SourceComposer composer{SourceComposer::GlslForm::Program};
    mutable std::mutex mutex;
    mutable std::map<const CDoruvEmitter*, std::string> failures;
};

/// The one that the editor's scenes share.
const CheckedComposer& GetCheckedComposer();

}  // namespace Zuverida
