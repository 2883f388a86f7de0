// One stage of a shader in one language, through the translation that the scene, the shader editor and the material
// editor use. The first byte picks the language and the stage.

#include "fuzz/support/shader_input.h"
#include "platform/render/shader_compiler.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Zuverida;
    const Fuzz::ShaderInput input = Fuzz::ReadShaderInput(data, size);
    const Gpu::TranslatedShader translated = Gpu::TranslateShader(input.source, input.stage, input.language);
    if (translated.ok == translated.glsl.empty()) {
        std::fputs("a translation's result and its text disagree\n", stderr);
        std::abort();
    }
    // A child that ended by a sanitizer's report rather than by a signal of the compilers: a fault of ours.
    if (translated.log.find("stopped on this shader (exit code") != std::string::npos) {
        std::fputs(translated.log.c_str(), stderr);
        std::abort();
    }
    if (!translated.ok && translated.log.empty()) {
        std::fputs("a translation failed without saying why\n", stderr);
        std::abort();
    }
    return 0;
}
