// An effect file read as the editor reads it, whose shaders then go through the translation as the editor's scene and
// shader editor send them.

#include "engine/model/file/effect_file.h"
#include "fuzz/support/shader_input.h"
#include "platform/render/shader_compiler.h"

#include <cstdio>
#include <cstdlib>

namespace {
/// A damaged file may hold any number of shaders; a few tell as much as all.
constexpr int kMostShaders = 16;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Zuverida;
    CDoruvFileEditor file;
    if (!file.OpenFromMemory(ByteView(data, size)))
        return 0;
    int translated = 0;
    Fuzz::ForEachShaderCode(file.Resources().library->shaders, [&](const Fuzz::ShaderInput& shader) {
        if (translated++ >= kMostShaders)
            return;
        const Gpu::TranslatedShader result = Gpu::TranslateShader(shader.source, shader.stage, shader.language);
        // A child that ended by a sanitizer's report rather than by a signal of the compilers: a fault of ours.
        if (result.log.find("stopped on this shader (exit code") != std::string::npos) {
            std::fputs(result.log.c_str(), stderr);
            std::abort();
        }
        if (!result.ok && result.log.empty()) {
            std::fputs("a translation failed without saying why\n", stderr);
            std::abort();
        }
    });
    return 0;
}
