#include "editor/sceneview/preview/checked_composer.h"

#include "editor/base/language.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_manager.h"
#include "engine/runtime/render_states/render_state.h"
#include "platform/render/shader_compiler.h"
#include "platform/render/shader_program.h"

#include <algorithm>
#include <optional>
#include <span>

namespace Zuverida {
namespace {

bool IsGlsl(const CShader* shader)
{
    const CManagerProfile& list = CManagerProfile::GetProfiles();
    const int index = shader ? list.FindIndex(shader->currentProfile) : -1;
    return index >= 0 && list.profiles[index].language == ShaderLanguage::Glsl;
}

struct ProgramFailure {
    ShaderStage stage = ShaderStage::Pixel;
    std::string log;
};

std::string DescribeFailure(const ProgramFailure& failure)
{
    const char* key =
        failure.stage == ShaderStage::Pixel ? "RiroviZiredaredErrorPixelShader" : "RiroviZiredaredErrorVertexShader";
    return Text(key).toStdString() + "\n" + failure.log;
}

/// None when the pair compiles and links; else what went wrong. A pair that does not link is the pixel program's.
std::optional<ProgramFailure> TryPrograms(const CShaderManager& trial)
{
    std::string vertex, pixel;
    for (int number = 0; number < trial.GetProgramCount(); ++number) {
        const SHADER_ENTRY& entry = *trial.GetShaderInfo(number);
        const Gpu::TranslatedShader translated = Gpu::TranslateShader(entry.source, entry.stage, entry.language);
        if (!translated.ok)
            return ProgramFailure{entry.stage, translated.log};
        (entry.stage == ShaderStage::Pixel ? pixel : vertex) = translated.glsl;
    }
    std::string log;
    if (!Gpu::ShaderProgram::CheckLink(vertex, pixel, log))
        return ProgramFailure{ShaderStage::Pixel, log};
    return std::nullopt;
}

/// A failure belongs to a shader only where its technique was tried alone: in a group, any member may be the cause.
void RecordFailure(std::span<const SHADER_MASTERING_TECHNIQUE> techniques, const ProgramFailure& failure)
{
    if (techniques.size() != 1)
        return;
    if (const CShader* shader = techniques.front().GetShader(failure.stage))
        shader->SetCompileStatus(CompileStatus::Failed, failure.log);
}

void RecordSuccess(std::span<const SHADER_MASTERING_TECHNIQUE> techniques)
{
    for (const SHADER_MASTERING_TECHNIQUE& technique : techniques) {
        for (const CShader* shader : {technique.vertexShader, technique.pixelShader}) {
            if (shader)
                shader->SetCompileStatus(CompileStatus::Compiled);
        }
    }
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

    if (const std::optional<ProgramFailure> failure = TryPrograms(trial)) {
        RecordFailure(group.techniques, *failure);
        const std::scoped_lock lock(mutex);
        failures[group.emitter] = DescribeFailure(*failure);
        return false;
    }
    const TechniqueGroup chosen{group.techniques, group.shaders,         group.variables,
                                group.emitter,    group.readsBackbuffer, group.allowRectangles,
                                language,         group.textureLimit,    group.registerLimit};
    if (!composer.Compose(mastering, chosen, programs))
        return false;
    RecordSuccess(group.techniques);
    return true;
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
