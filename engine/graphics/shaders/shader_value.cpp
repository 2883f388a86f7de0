#include "engine/graphics/shaders/shader_value.h"

#include "engine/base/archive.h"

namespace Zuverida {

void SAMPLER_VALUE::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.Transfer(pictureListId);
    archive.TransferEnum(addressU, TextureAddress::Border);
    archive.TransferEnum(addressV, TextureAddress::Border);
    archive.Transfer(furtherWord, background);
}

void CValue::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        SetDefaults();
    CShaderBaseItem::Serialize(archive);
    archive.Version(0);
    archive.TransferEnum(type, VariableType::Last);
    archive.Transfer(variableName, isAutomatic, isWorldViewProjection);
    SerializeData(archive);
}

void CValue::SerializeData(Archive& archive)
{
    const int count = GetType().componentCount;
    switch (GetTypeKind()) {
    case VariableKind::Bool:
        archive.Transfer(boolean);
        break;
    case VariableKind::Int:
        for (std::int32_t& component : std::span(integers).first(count))
            archive.Transfer(component);
        break;
    case VariableKind::Float:
        for (float& component : std::span(floats).first(count))
            archive.Transfer(component);
        break;
    case VariableKind::Sampler:
        archive.Transfer(sampler);
        break;
    }
}

std::span<const std::byte> CValue::GetData() const
{
    const int count = GetType().componentCount;
    switch (GetTypeKind()) {
    case VariableKind::Bool:
        return std::as_bytes(std::span(&boolean, 1));
    case VariableKind::Int:
        return std::as_bytes(std::span(integers).first(count));
    case VariableKind::Float:
        return std::as_bytes(std::span(floats).first(count));
    case VariableKind::Sampler:
        break;
    }
    return {};
}

std::string CValue::GetDisplayText() const
{
    return name + ": " + GetType().hlslName + ' ' + variableName;
}

void CValue::SetDefaults()
{
    boolean = false;
    integers = {};
    floats = {};
    sampler = {};
    // A new sampler's preview background has fixed cells.
    sampler.background.scaled = false;
}

}  // namespace Zuverida
