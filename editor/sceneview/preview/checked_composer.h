#pragma once

#include "engine/graphics/shaders/shader_composer.h"
#include "library/shadergen/source_composer.h"

#include <map>
#include <mutex>
#include <string>

namespace Zuverida {

/// Composes as the shared library does, and lets a group have programs only when both compile for the scene's
/// device. A group whose programs do not compile is left as it was, so that its passes draw with texture stages.
class CheckedComposer final : public ShaderComposer {
public:
    bool Compose(SHADER_MASTERING& mastering, const TechniqueGroup& group, CShaderManager& programs) const override;

    /// What the compiler said of the last group of this emitter that did not compile; empty when none failed.
    std::string GetFailure(const CDoruvEmitter* emitter) const;

private:
    SourceComposer composer;
    mutable std::mutex mutex;
    mutable std::map<const CDoruvEmitter*, std::string> failures;
};

/// The one that the editor's scenes share.
const CheckedComposer& GetCheckedComposer();

}  // namespace Zuverida
