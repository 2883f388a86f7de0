#pragma once

#include "engine/base/background_settings.h"
#include "engine/graphics/shaders/shader_item.h"
#include "engine/graphics/shaders/variable_types.h"
#include "engine/tracks/picture_data.h"

#include <array>
#include <span>

namespace Zuverida {

/// The texture of a sampler variable.
struct SAMPLER_VALUE {
    static constexpr std::int32_t kNoPicture = -1;

    std::int32_t pictureListId = kNoPicture;  ///< A list of the picture manager; its first picture is the texture.
    TextureAddress addressU = TextureAddress::Wrap;
    TextureAddress addressV = TextureAddress::Wrap;
    std::int32_t furtherWord = 0;    ///< The colour behind the background of the preview, 0x00RRGGBB.
    BACKGROUND_SETTINGS background;  ///< Of the editor's preview.

    void Serialize(Archive& archive);
};

/// A variable that shaders link to. Of its data, only the member that suits the kind of its type counts.
class CValue final : public CShaderBaseItem {
public:
    static constexpr ShaderItemKind kKind = ShaderItemKind::Value;

    ShaderItemKind GetItemKind() const override { return kKind; }
    std::unique_ptr<CShaderItem> Clone() const override { return std::make_unique<CValue>(*this); }
    void Serialize(Archive& archive) override;

    const VARIABLE_TYPE& GetType() const { return CVariableType::Get(type); }
    VariableKind GetTypeKind() const { return GetType().kind; }
    /// Whether it is a sampler whose texture the effect, and not the renderer, supplies.
    bool IsTextureSampler() const { return GetTypeKind() == VariableKind::Sampler && !isAutomatic; }
    /// The components as a shader receives them. Empty for a sampler.
    std::span<const std::byte> GetData() const;
    /// "Item name: type variable".
    std::string GetDisplayText() const;
    /// Zeroes the components and forgets the sampler's texture.
    void SetDefaults();

    VariableType type = VariableType::Float;
    std::string variableName = "test";  ///< The name in shader code.
    bool isAutomatic = false;           ///< The renderer supplies the data.
    bool isWorldViewProjection = false;

    bool boolean = false;
    std::array<std::int32_t, 4> integers{};
    std::array<float, 16> floats{};
    SAMPLER_VALUE sampler;

private:
    void SerializeData(Archive& archive);
};

}  // namespace Zuverida
