#include "engine/graphics/shaders/shader_manager.h"

#include "engine/graphics/shaders/shader.h"

#include <algorithm>

namespace Zuverida {

namespace {

void AppendNumberedLine(std::string& list, int number, const std::string& text)
{
    if (!list.empty())
        list += "\r\n";
    list += std::to_string(number) + ". " + text;
}

}  // namespace

bool CShaderManager::Compose(SHADER_MASTERING& mastering, const TechniqueGroup& group)
{
    return !composer || composer->Compose(mastering, group, *this);
}

int CShaderManager::AddProgram(std::string source, std::span<const SHADER_MASTERING_TECHNIQUE> techniques,
                               ShaderStage stage, ShaderLanguage language)
{
    const auto known = std::ranges::find(programs, source, &SHADER_ENTRY::source);
    if (known != programs.end())
        return static_cast<int>(known - programs.begin());

    SHADER_ENTRY& program = programs.emplace_back();
    program.source = std::move(source);
    program.stage = stage;
    program.language = language;
    int line = 0;
    for (const SHADER_MASTERING_TECHNIQUE& technique : techniques) {
        ++line;
        if (const CShader* shader = technique.GetShader(stage)) {
            AppendNumberedLine(program.shaderNames, line, shader->name);
            AppendNumberedLine(program.shaderNotes, line, shader->notes);
        }
    }
    return GetProgramCount() - 1;
}

std::optional<int> CShaderManager::TakeNext()
{
    if (nextToReport == GetProgramCount())
        return std::nullopt;
    return nextToReport++;
}

const SHADER_ENTRY* CShaderManager::GetShaderInfo(int number) const
{
    return number >= 0 && number < GetProgramCount() ? &programs[static_cast<std::size_t>(number)] : nullptr;
}

void CShaderManager::Clear()
{
    programs.clear();
    nextToReport = 0;
}

}  // namespace Zuverida
