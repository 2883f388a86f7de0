#include "engine/graphics/shaders/shader_usage.h"

#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_folder.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/graphics/shaders/technique.h"

#include <algorithm>

namespace Zuverida {

void ShaderUsage::AddTechnique(std::int32_t techniqueId)
{
    if (const CTechnique* technique = shaders.Find<CTechnique>(techniqueId)) {
        shaderFolderIds.insert(techniqueId);
        AddShader(technique->vertexShader);
        AddShader(technique->pixelShader);
    }
}

void ShaderUsage::AddShader(std::int32_t shaderId)
{
    std::vector<std::int32_t> pending{shaderId};
    while (!pending.empty()) {
        const CShader* shader = shaders.Find<CShader>(pending.back());
        pending.pop_back();
        // Functions may link each other in a circle.
        if (!shader || !shaderFolderIds.insert(shader->shaderId).second)
            continue;
        valueIds.insert(shader->valueLinks.begin(), shader->valueLinks.end());
        pending.insert(pending.end(), shader->functionLinks.begin(), shader->functionLinks.end());
    }
}

bool ShaderUsage::Uses(const CShaderBaseItem& item) const
{
    return (item.As<CValue>() ? valueIds : shaderFolderIds).contains(item.shaderId);
}

std::vector<const CShader*> CollectReferences(const CValue& value, const CShaderFolder& shaders)
{
    std::vector<const CShader*> references;
    for (const CShaderBaseItem* item : shaders.Items()) {
        const CShader* shader = item->As<CShader>();
        if (!shader || !shader->IsProgram())
            continue;
        const auto links = std::ranges::count(shader->valueLinks, value.shaderId);
        references.insert(references.end(), static_cast<std::size_t>(links), shader);
    }
    return references;
}

}  // namespace Zuverida
