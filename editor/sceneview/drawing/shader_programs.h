#pragma once

#include "engine/base/math.h"
#include "engine/graphics/shaders/automatic_variables.h"
#include "engine/graphics/shaders/shader_manager.h"
#include "engine/runtime/render_states/shader_constants.h"
#include "platform/render/shader_compiler.h"

#include <QSize>

#include <map>
#include <memory>
#include <string>

namespace Zuverida {

namespace Gpu {
class RenderDevice;
class ShaderProgram;
struct UniformValue;
}  // namespace Gpu

/// What an automatic variable takes from the drawing at the moment it is written.
struct AutomaticValues {
    MATRIX4 world, view, projection;
    QSize sceneSize;       ///< of the window that draws
    QSize backbufferSize;  ///< in real pixels
    std::uint32_t tickCount = 0;
};

/// The value of an automatic variable, as the uniform of a program receives it. Also for "Universal_Doruv_Particles",
/// which passes the constant's own data.
Gpu::UniformValue GetAutomaticValue(AutomaticSupplier supplier, const PROGRAM_CONSTANT& constant,
                                    const AutomaticValues& values);
/// Milliseconds as the timer gives them: above 2147483647 they are reduced by 2147483647.
std::int32_t ReduceTickCount(std::uint32_t ticks);

/// The composed programs of the scene, linked for the device. It keeps every source once, so that the programs
/// survive new numbering when the effect is composed again; the device's context must be current.
class ShaderPrograms {
public:
    ShaderPrograms();
    ~ShaderPrograms();

    /// The linked pair with its uniforms for this frame, or null when either does not compile or they do not link.
    struct Bound {
        std::shared_ptr<const Gpu::ShaderProgram> program;
        std::shared_ptr<const std::vector<Gpu::UniformValue>> uniforms;
        /// The stages whose sampler reads the copy of the frame drawn so far.
        std::vector<int> frameCopyStages;
    };
    Bound Bind(const CShaderManager& manager, int vertex, int pixel, const ProgramConstants& constants,
               const AutomaticValues& values);

    const Gpu::TranslatedShader* FindTranslation(const std::string& source) const;

private:
    const Gpu::TranslatedShader& Translate(const SHADER_ENTRY& entry);

    std::map<std::string, Gpu::TranslatedShader> translations;  ///< by source
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Gpu::ShaderProgram>> linked;
};

}  // namespace Zuverida
