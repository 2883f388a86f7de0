#pragma once

#include "engine/base/math.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Zuverida {

/// What a texture of an imported material is connected to.
enum class MeshChannel {
    DiffuseColor,
    DiffuseFactor,
    EmissiveColor,
    EmissiveFactor,
    AmbientColor,
    AmbientFactor,
    SpecularColor,
    SpecularFactor,
    ShininessExponent,
    NormalMap,
    Bump,
    TransparentColor,
    TransparencyFactor,
    ReflectionColor,
    ReflectionFactor,
    DisplacementColor,
    VectorDisplacementColor,
    Count,
};

/// A texture as its model file describes it. Only the file name is ever used; the rest tells materials apart.
struct MESH_TEXTURE_LAYER {
    static constexpr int kNone = -1;

    std::string name;
    /// Without folders; empty for a texture that is no file. It comes from a file: never use it as a path unchecked.
    std::string fileName;
    int textureUse = 0;
    float alpha = 1;
    int mappingType = 0;
    int wrapU = 0;
    int wrapV = 0;
    bool swapUv = false;
    bool premultiplied = false;
    VECTOR2 uvTranslation;
    VECTOR3 rotation;
    VECTOR2 uvScale = {1, 1};
    VECTOR3 rotationPivot;
    VECTOR3 scalingPivot;
    /// Within a layered texture.
    int blendMode = kNone;
    std::string uvSetName;
    /// `kNone` for a texture that is no file.
    int materialUse = kNone;
    int alphaSource = 0;
    /// Left, top, right, bottom.
    std::array<int, 4> cropping = {};

    bool operator==(const MESH_TEXTURE_LAYER&) const = default;
    void Serialize(Archive& archive);
};

struct MESH_TEXTURE {
    std::vector<MESH_TEXTURE_LAYER> layers;

    bool operator==(const MESH_TEXTURE&) const = default;
    void Serialize(Archive& archive);
};

/// The textures that are connected to one channel.
struct MESH_TEXTURE_ARRAY {
    std::vector<MESH_TEXTURE> textures;

    bool operator==(const MESH_TEXTURE_ARRAY&) const = default;
    void Serialize(Archive& archive);
};

/// A material of an imported model. It draws nothing: it groups triangles and says which pictures the editor offers.
struct MESH_MATERIAL {
    std::string name;
    std::array<std::optional<MESH_TEXTURE_ARRAY>, static_cast<std::size_t>(MeshChannel::Count)> channels = {};

    /// Connects a plain file texture, and answers its one layer.
    MESH_TEXTURE_LAYER& AddTexture(MeshChannel channel, std::string fileName);
    /// In channel order, repeats included.
    std::vector<std::string> GetTextureFileNames() const;

    /// By textures alone; the name does not count.
    bool Equals(const MESH_MATERIAL& other) const { return channels == other.channels; }
    void Serialize(Archive& archive);
};

}  // namespace Zuverida
