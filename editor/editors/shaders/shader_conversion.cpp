#include "editor/editors/shaders/shader_conversion.h"

#include "platform/render/shader_compiler.h"

namespace Zuverida {

bool ConvertGlslToHlsl(const std::string& source, const std::string& /*options*/, const std::string& profile,
                       std::string& output, std::string& report)
{
    output.clear();
    report.clear();
    const ShaderStage stage = profile.starts_with("ps") ? ShaderStage::Pixel : ShaderStage::Vertex;
    Gpu::TranslatedShader translated = Gpu::TranslateShader(source, stage, ShaderLanguage::Glsl);
    report = std::move(translated.log);
    if (translated.ok)
        output = std::move(translated.glsl);
    return !output.empty();
}

}  // namespace Zuverida
