#include "editor/sceneview/preview/checked_composer.h"

#include "editor/base/language.h"
#include "engine/graphics/shaders/shader_manager.h"
#include "engine/runtime/render/states/render_state.h"
#include "platform/render/shader_compiler.h"

namespace Zuverida {

bool CheckedComposer::Compose(SHADER_MASTERING& mastering, const TechniqueGroup& group, CShaderManager& programs) const
{
    // A trial on copies of the passes, which the composer changes.
    std::vector<RENDER_PASS> passes;
    passes.reserve(group.techniques.size());
    std::vector<SHADER_MASTERING_TECHNIQUE> techniques(group.techniques.begin(), group.techniques.end());
    for (SHADER_MASTERING_TECHNIQUE& technique : techniques)
        technique.pass = &passes.emplace_back(*technique.pass);
    const TechniqueGroup trialGroup{techniques,     group.shaders,         group.variables,
                                    group.emitter,  group.readsBackbuffer, group.allowRectangles,
                                    group.language, group.textureLimit,    group.registerLimit};
    SHADER_MASTERING trialMastering;
    CShaderManager trial;
    if (!composer.Compose(trialMastering, trialGroup, trial))
        return false;

    std::string failure;
    for (int number = 0; number < trial.GetProgramCount() && failure.empty(); ++number) {
        const SHADER_ENTRY& entry = *trial.GetShaderInfo(number);
        const Gpu::TranslatedShader translated = Gpu::TranslateShader(entry.source, entry.stage, entry.language);
        if (!translated.ok) {
            const char* key = entry.stage == ShaderStage::Pixel ? "RiroviZiredaredErrorPixelShader"
                                                                : "RiroviZiredaredErrorVertexShader";
            failure = Text(key).toStdString() + "\n" + translated.log;
        }
    }
    if (!failure.empty()) {
        const std::scoped_lock lock(mutex);
        failures[group.emitter] = failure;
    }
    return failure.empty() && composer.Compose(mastering, group, programs);
}

std::string CheckedComposer::GetFailure(const CDoruvEmitter* emitter) const
{
    const std::scoped_lock lock(mutex);
    const auto found = failures.find(emitter);
    return found == failures.end() ? std::string() : found->second;
}

const CheckedComposer& GetCheckedComposer()
{
    static const CheckedComposer composer;
    return composer;
}

}  // namespace Zuverida
