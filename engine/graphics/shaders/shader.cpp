#include "engine/graphics/shaders/shader.h"

#include "engine/base/archive.h"

#include <algorithm>

namespace Zuverida {

void SHADER_CODE::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.Transfer(profile, code);
}

int SerializeConstantHeader(Archive& archive, std::int32_t marker, std::int32_t& identifier,
                            std::int32_t& componentCount)
{
    constexpr int kConstantVersion = 1;

    int version = 0;
    const std::int32_t first = archive.Exchange(marker);
    if (first == marker) {
        version = archive.Version(kConstantVersion);
        archive.Transfer(identifier);
    } else {
        identifier = first;
    }
    archive.Transfer(componentCount);
    // The first version had no bound constants, and stored one less.
    if (version == 0)
        componentCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(componentCount) + 1);
    return version;
}

void SHADER_CONSTANT::Serialize(Archive& archive)
{
    constexpr std::int32_t kMarker = 56545;
    SerializeConstantHeader(archive, kMarker, identifier, componentCount);
    archive.Transfer(name, notes, values);
}

void CShader::Serialize(Archive& archive)
{
    CShaderBaseItem::Serialize(archive);
    archive.Version(0);
    archive.Transfer(isFunction);
    stage = archive.Exchange<std::int32_t>(IsPixelShader()) != 0 ? ShaderStage::Pixel : ShaderStage::Vertex;
    archive.Transfer(currentProfile);

    std::erase_if(codeEntries, [](const SHADER_CODE& entry) { return entry.code.empty(); });
    archive.TransferList(codeEntries);
    archive.TransferList(valueLinks);
    archive.TransferList(functionLinks);
    archive.TransferList(particleInputs);
    archive.TransferList(constants);
}

bool CShader::LinksValue(std::int32_t valueId) const
{
    return std::ranges::find(valueLinks, valueId) != valueLinks.end();
}

std::string_view CShader::GetCode() const
{
    const auto entry = std::ranges::find(codeEntries, currentProfile, &SHADER_CODE::profile);
    return entry == codeEntries.end() ? std::string_view() : entry->code;
}

void CShader::SetCode(std::string code)
{
    GetCodeEntry().code = std::move(code);
    SetCompileStatus(CompileStatus::Unknown);
}

SHADER_CODE& CShader::GetCodeEntry()
{
    const auto entry = std::ranges::find(codeEntries, currentProfile, &SHADER_CODE::profile);
    return entry == codeEntries.end() ? codeEntries.emplace_back(SHADER_CODE{currentProfile}) : *entry;
}

}  // namespace Zuverida
