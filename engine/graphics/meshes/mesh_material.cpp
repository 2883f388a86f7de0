#include "engine/graphics/meshes/mesh_material.h"

#include "engine/base/archive.h"
#include "engine/graphics/meshes/sets/mesh_set.h"

namespace Zuverida {

void MESH_TEXTURE_LAYER::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    archive.Transfer(name, fileName, textureUse, alpha, mappingType, wrapU, wrapV, swapUv, premultiplied);
    archive.Transfer(uvTranslation, rotation, uvScale, rotationPivot, scalingPivot);
    archive.Transfer(blendMode, uvSetName, materialUse, alphaSource, cropping);
}

void MESH_TEXTURE::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    archive.TransferList(layers);
}

void MESH_TEXTURE_ARRAY::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    archive.TransferList(textures);
}

MESH_TEXTURE_LAYER& MESH_MATERIAL::AddTexture(MeshChannel channel, std::string fileName)
{
    std::optional<MESH_TEXTURE_ARRAY>& array = channels[static_cast<std::size_t>(channel)];
    if (!array)
        array.emplace();
    MESH_TEXTURE_LAYER& layer = array->textures.emplace_back().layers.emplace_back();
    layer.fileName = std::move(fileName);
    layer.materialUse = 0;
    return layer;
}

std::vector<std::string> MESH_MATERIAL::GetTextureFileNames() const
{
    std::vector<std::string> names;
    for (const std::optional<MESH_TEXTURE_ARRAY>& array : channels) {
        if (!array)
            continue;
        for (const MESH_TEXTURE& texture : array->textures)
            for (const MESH_TEXTURE_LAYER& layer : texture.layers)
                if (!layer.fileName.empty())
                    names.push_back(layer.fileName);
    }
    return names;
}

void MESH_MATERIAL::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        channels = {};
    TransferReservedWord(archive);
    archive.Transfer(name);
    const std::size_t count = archive.TransferCount(channels.size());
    archive.Require(count <= channels.size(), "too many texture channels");
    for (std::optional<MESH_TEXTURE_ARRAY>& array : std::span(channels).first(count))
        if (archive.Exchange(array.has_value()))
            archive.Transfer(array ? *array : array.emplace());
}

}  // namespace Zuverida
