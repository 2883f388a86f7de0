#include "engine/graphics/shaders/technique.h"

#include "engine/base/archive.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_folder.h"

#include <algorithm>

namespace Zuverida {

namespace {

std::vector<TECHNIQUE_CONSTANT> SettingsFor(const CShader* shader, const std::vector<TECHNIQUE_CONSTANT>& former)
{
    std::vector<TECHNIQUE_CONSTANT> settings;
    if (!shader)
        return settings;
    for (const SHADER_CONSTANT& constant : shader->constants) {
        TECHNIQUE_CONSTANT setting{constant.identifier, constant.componentCount, constant.values};
        const auto known = std::ranges::find(former, constant.identifier, &TECHNIQUE_CONSTANT::identifier);
        if (known != former.end()) {
            setting.values = known->values;
            setting.variableName = known->variableName;
        }
        settings.push_back(std::move(setting));
    }
    return settings;
}

}  // namespace

void TECHNIQUE_VARYING::Serialize(Archive& archive)
{
    archive.Transfer(kind, name);
}

void TECHNIQUE_CONSTANT::Serialize(Archive& archive)
{
    constexpr std::int32_t kMarker = 5562224;
    const int version = SerializeConstantHeader(archive, kMarker, identifier, componentCount);
    archive.Transfer(values);
    if (version != 0)
        archive.Transfer(variableName);
    else
        variableName.clear();
}

void CTechnique::Serialize(Archive& archive)
{
    CShaderBaseItem::Serialize(archive);
    archive.Transfer(firstWord, vertexShader, pixelShader, usesNormals, usesBinormals, usesColour, layerCount);
    archive.TransferList(varyings);
    archive.TransferList(vertexConstants);
    archive.TransferList(pixelConstants);
}

void CTechnique::SyncValueSettings(const CShader& shader)
{
    auto& settings = shader.IsPixelShader() ? pixelConstants : vertexConstants;
    settings = SettingsFor(&shader, settings);
}

void CTechnique::SyncAllValueSettings(const CShaderFolder& shaders)
{
    vertexConstants = SettingsFor(shaders.Find<CShader>(vertexShader), vertexConstants);
    pixelConstants = SettingsFor(shaders.Find<CShader>(pixelShader), pixelConstants);
}

}  // namespace Zuverida
