#include "engine/graphics/shaders/shader_profiles.h"

#include "engine/base/archive.h"

#include <algorithm>

namespace Zuverida {

void SHADER_PROFILE::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.Transfer(identifier, name);
    archive.TransferEnum(language, ShaderLanguage::Last);
    archive.Transfer(options);
}

const CManagerProfile& CManagerProfile::GetProfiles()
{
    static const CManagerProfile builtIn{{
        {kDefaultShaderProfile, "HLSL 2.0", ShaderLanguage::Hlsl, "vs_2_0 | ps_2_0"},
        {2, "GLSL", ShaderLanguage::Glsl, "-oglsl"},
        {3, "GLSL ES", ShaderLanguage::Glsl, "-ogles"},
        {4, "Cg", ShaderLanguage::Cg, ""},
    }};
    return builtIn;
}

int CManagerProfile::FindIndex(std::int32_t identifier) const
{
    const auto found = std::ranges::find(profiles, identifier, &SHADER_PROFILE::identifier);
    return found == profiles.end() ? -1 : static_cast<int>(found - profiles.begin());
}

void CManagerProfile::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.TransferList(profiles);
}

}  // namespace Zuverida
