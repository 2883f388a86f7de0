#include "editor/dialogs/variables/shader_reads.h"

#include "engine/graphics/materials/material.h"
#include "engine/graphics/materials/material_library.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_usage.h"
#include "engine/graphics/shaders/technique.h"
#include "engine/model/emitter/particle_type.h"

namespace Zuverida {

std::vector<const CShaderBaseItem*> GatherShaderItems(const std::vector<const CParticlesLib*>& types)
{
    std::vector<const CShaderBaseItem*> found;
    for (const CParticlesLib* type : types) {
        const CMaterial* material = type->materialLink.Resolve();
        const std::shared_ptr<MaterialLibrary>& library = type->materialLink.library;
        if (!material || !library)
            continue;
        ShaderUsage usage(library->shaders);
        material->CollectShaders(usage);
        for (const CShaderBaseItem* item : library->shaders.Items())
            if (usage.Uses(*item) && std::ranges::find(found, item) == found.end())
                found.push_back(item);
    }
    return found;
}

bool IsReadByShaders(const CMeta& variable, VariableOwner owner, const std::vector<const CShaderBaseItem*>& items)
{
    const bool readable =
        variable.type == MetaType::Diagram || (variable.type == MetaType::Float && owner == VariableOwner::Emitter);
    if (!readable || owner == VariableOwner::Folder)
        return false;
    for (const CShaderBaseItem* item : items) {
        if (owner == VariableOwner::Emitter) {
            if (const auto* technique = item->As<CTechnique>()) {
                for (const auto* table : {&technique->vertexConstants, &technique->pixelConstants})
                    for (const TECHNIQUE_CONSTANT& constant : *table)
                        if (constant.componentCount == 0 && constant.variableName == variable.name)
                            return true;
            }
        } else if (const auto* shader = item->As<CShader>()) {
            for (const SHADER_INPUT& input : shader->particleInputs)
                if (input.input == ParticleInput::User && input.userName == variable.name)
                    return true;
        }
    }
    return false;
}

}  // namespace Zuverida
