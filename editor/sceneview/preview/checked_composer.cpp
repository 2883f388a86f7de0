#include "editor/sceneview/preview/checked_composer.h"

#include "editor/base/language.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_manager.h"
#include "engine/runtime/render_states/render_state.h"
#include "platform/render/shader_compiler.h"
#include "platform/render/shader_program.h"

#include <algorithm>

namespace Zuverida {
namespace {

bool IsGlsl(const CShader* shader)
{
    const CManagerProfile& list = CManagerProfile::GetProfiles();
    const int index = shader ? list.FindIndex(shader->currentProfile) : -1;
    return index >= 0 && list.profiles[index].language == ShaderLanguage::Glsl;
}

std::string DescribeFailure(ShaderStage stage, const std::string& log)
{
    const char* key =
        stage == ShaderStage::Pixel ? "RiroviZiredaredErrorPixelShader" : "RiroviZiredaredErrorVertexShader";
    return Text(key).toStdString() + "\n" + log;
}

/// Empty when the pair compiles and links; else what went wrong.
std::string TryPrograms(const CShaderManager& trial)
{
    std::string vertex, pixel;
    for (int number = 0; number < trial.GetProgramCount(); ++number) {
        const SHADER_ENTRY& entry = *trial.GetShaderInfo(number);
        const Gpu::TranslatedShader translated = Gpu::TranslateShader(entry.source, entry.stage, entry.language);
        if (!translated.ok)
            return DescribeFailure(entry.stage, translated.log);
        (entry.stage == ShaderStage::Pixel ? pixel : vertex) = translated.glsl;
    }
    std::string log;
    if (!Gpu::ShaderProgram::CheckLink(vertex, pixel, log))
        return DescribeFailure(ShaderStage::Pixel, log);
    return {};
}

}  // namespace

ShaderLanguage CheckedComposer::ChooseLanguage(const TechniqueGroup& group)
{
    const bool allGlsl = !group.techniques.empty() &&
                         std::ranges::all_of(group.techniques, [](const SHADER_MASTERING_TECHNIQUE& member) {
                             return IsGlsl(member.vertexShader) && IsGlsl(member.pixelShader);
                         });
    return allGlsl ? ShaderLanguage::Glsl : group.language;
}

bool CheckedComposer::Compose(SHADER_MASTERING& mastering, const TechniqueGroup& group, CShaderManager& programs) const
{
    // A trial on copies of the passes, which the composer changes.
    std::vector<RENDER_PASS> passes;
    passes.reserve(group.techniques.size());
    std::vector<SHADER_MASTERING_TECHNIQUE> techniques(group.techniques.begin(), group.techniques.end());
    for (SHADER_MASTERING_TECHNIQUE& technique : techniques)
        technique.pass = &passes.emplace_back(*technique.pass);
    const ShaderLanguage language = ChooseLanguage(group);
    const TechniqueGroup trialGroup{techniques,    group.shaders,         group.variables,
                                    group.emitter, group.readsBackbuffer, group.allowRectangles,
                                    language,      group.textureLimit,    group.registerLimit};
    SHADER_MASTERING trialMastering;
    CShaderManager trial;
    if (!composer.Compose(trialMastering, trialGroup, trial))
        return false;

    if (const std::string failure = TryPrograms(trial); !failure.empty()) {
        const std::scoped_lock lock(mutex);
        failures[group.emitter] = failure;
        return false;
    }
    const TechniqueGroup chosen{group.techniques, group.shaders,         group.variables,
                                group.emitter,    group.readsBackbuffer, group.allowRectangles,
                                language,         group.textureLimit,    group.registerLimit};
    return composer.Compose(mastering, chosen, programs);
}

std::string CheckedComposer::TakeFailure(const CDoruvEmitter* emitter) const
{
    const std::scoped_lock lock(mutex);
    const auto found = failures.find(emitter);
    if (found == failures.end())
        return {};
    std::string failure = std::move(found->second);
    failures.erase(found);
    return failure;
}

const CheckedComposer& GetCheckedComposer()
{
    static const CheckedComposer composer;
    return composer;
}

}  // namespace Zuverida
