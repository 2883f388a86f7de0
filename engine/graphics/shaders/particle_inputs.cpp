#include "engine/graphics/shaders/particle_inputs.h"

#include "engine/base/archive.h"

namespace Zuverida {

namespace {

// Shader code in stored effects relies on these spellings.
constexpr std::string_view kNames[] = {
    "",           "p_rnd",       "p_life",      "p_width",      "p_height", "p_orientation",
    "p_velocity", "p_avelocity", "p_direction", "p_fdirection", "p_weigth", "p_spin",
    "p_x",        "p_y",         "p_z",         "p_distance",
};
static_assert(std::size(kNames) == static_cast<std::size_t>(ParticleInput::User));

std::string_view BuiltInName(ParticleInput input)
{
    const auto index = static_cast<std::size_t>(input);
    return index < std::size(kNames) ? kNames[index] : std::string_view();
}

}  // namespace

void SHADER_INPUT::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.TransferAs<std::int32_t>(input);
    if (input < ParticleInput::Unset || input > ParticleInput::User)
        input = ParticleInput::Unset;
    archive.Transfer(userName);
}

std::string_view CUniform::GetName(const SHADER_INPUT& reference)
{
    return reference.input == ParticleInput::User ? reference.userName : BuiltInName(reference.input);
}

std::string CUniform::GetLabelKey(ParticleInput input)
{
    return "SP_" + std::string(BuiltInName(input));
}

std::string CUniform::GetRemarkKey(ParticleInput input)
{
    return "SP_REM_" + std::string(input == ParticleInput::User ? "p_user" : BuiltInName(input));
}

std::string CUniform::GetLabel(const SHADER_INPUT& entry, const TextLookup& text)
{
    return entry.input == ParticleInput::User ? entry.userName : text(GetLabelKey(entry.input));
}

std::string CUniform::GetRemark(ParticleInput input, const TextLookup& text)
{
    return text(GetRemarkKey(input));
}

}  // namespace Zuverida
