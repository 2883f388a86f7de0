#include "platform/media/node_meshes.h"

#include "engine/base/file_names.h"
#include "engine/base/numbers.h"

#include <assimp/scene.h>

namespace Zuverida {
namespace {

using Meshes = std::span<const aiMesh* const>;

constexpr unsigned kCorners = 3;

constexpr std::pair<aiTextureType, MeshChannel> kChannels[] = {
    {aiTextureType_DIFFUSE, MeshChannel::DiffuseColor},
    {aiTextureType_BASE_COLOR, MeshChannel::DiffuseColor},
    {aiTextureType_EMISSIVE, MeshChannel::EmissiveColor},
    {aiTextureType_EMISSION_COLOR, MeshChannel::EmissiveColor},
    {aiTextureType_AMBIENT, MeshChannel::AmbientColor},
    {aiTextureType_LIGHTMAP, MeshChannel::AmbientColor},
    {aiTextureType_AMBIENT_OCCLUSION, MeshChannel::AmbientFactor},
    {aiTextureType_SPECULAR, MeshChannel::SpecularColor},
    {aiTextureType_SHININESS, MeshChannel::ShininessExponent},
    {aiTextureType_NORMALS, MeshChannel::NormalMap},
    {aiTextureType_NORMAL_CAMERA, MeshChannel::NormalMap},
    {aiTextureType_HEIGHT, MeshChannel::Bump},
    {aiTextureType_OPACITY, MeshChannel::TransparentColor},
    {aiTextureType_REFLECTION, MeshChannel::ReflectionColor},
    {aiTextureType_DISPLACEMENT, MeshChannel::DisplacementColor},
};

VECTOR3 ToVector(const aiVector3D& v)
{
    return {v.x, v.y, v.z};
}

std::uint32_t ToColour(const aiColor4D& colour)
{
    const auto byte = [](float part) { return static_cast<std::uint32_t>(ClampFinite(part, 0.0f, 1.0f) * 255); };
    return byte(colour.r) | byte(colour.g) << 8 | byte(colour.b) << 16 | byte(colour.a) << 24;
}

MeshTangent ReadTangent(const aiMesh& mesh, unsigned vertex)
{
    const VECTOR3 direction = ToVector(mesh.mTangents[vertex]);
    const float side = Dot(Cross(ToVector(mesh.mNormals[vertex]), direction), ToVector(mesh.mBitangents[vertex]));
    return {direction, side < 0 ? -1.0f : 1.0f};
}

float FiniteOr(float value, float otherwise)
{
    return std::isfinite(value) ? value : otherwise;
}

/// What the importer says of how a texture is laid on. Materials that differ in it are told apart. The importer knows
/// no texture objects, so a layer has no name of its own, and every texture is a plain one.
void ReadTextureParameters(const aiMaterial& source, aiTextureType type, unsigned number, const aiMesh& mesh,
                           MESH_TEXTURE_LAYER& layer)
{
    aiTextureMapping mapping = aiTextureMapping_UV;
    ai_real blend = 1;
    aiTextureMapMode modes[3] = {aiTextureMapMode_Wrap, aiTextureMapMode_Wrap, aiTextureMapMode_Wrap};
    aiString path;
    source.GetTexture(type, number, &path, &mapping, nullptr, &blend, nullptr, modes);
    layer.mappingType = mapping;
    layer.alpha = FiniteOr(static_cast<float>(blend), 1);
    layer.wrapU = modes[0];
    layer.wrapV = modes[1];

    // The turn is in radians about the texture's centre.
    if (aiUVTransform transform; source.Get(AI_MATKEY_UVTRANSFORM(type, number), transform) == AI_SUCCESS) {
        layer.uvTranslation = {FiniteOr(transform.mTranslation.x, 0), FiniteOr(transform.mTranslation.y, 0)};
        layer.uvScale = {FiniteOr(transform.mScaling.x, 1), FiniteOr(transform.mScaling.y, 1)};
        layer.rotation.z = FiniteOr(transform.mRotation, 0);
    }
    // Inverted, alpha taken from the picture, or alpha left out.
    if (int flags = 0; source.Get(AI_MATKEY_TEXFLAGS(type, number), flags) == AI_SUCCESS)
        layer.alphaSource = flags;
    // The texture-coordinate set by the name that the part's set has, or else by its number.
    if (int set = 0; source.Get(AI_MATKEY_UVWSRC(type, number), set) == AI_SUCCESS) {
        const aiString* name = set >= 0 ? mesh.GetTextureCoordsName(set) : nullptr;
        layer.uvSetName = name && name->length > 0 ? name->C_Str() : std::to_string(set);
    }
}

MESH_MATERIAL ReadMaterial(const aiScene& scene, const aiMesh& mesh)
{
    const aiMaterial& source = *scene.mMaterials[mesh.mMaterialIndex];
    MESH_MATERIAL material{source.GetName().C_Str()};
    // Parts share materials by name.
    if (material.name.empty())
        material.name = std::to_string(mesh.mMaterialIndex);
    for (const auto& [type, channel] : kChannels) {
        for (unsigned number = 0; number < source.GetTextureCount(type); ++number) {
            aiString path;
            if (source.GetTexture(type, number, &path) != AI_SUCCESS)
                continue;
            const aiTexture* embedded = scene.GetEmbeddedTexture(path.C_Str());
            MESH_TEXTURE_LAYER& layer =
                material.AddTexture(channel, GetFileName((embedded ? embedded->mFilename : path).C_Str()));
            ReadTextureParameters(source, type, number, mesh, layer);
        }
    }
    return material;
}

bool IsUsable(const aiScene& scene, const aiMesh& mesh)
{
    const auto isFinite = [](const aiVector3D& v) { return std::isfinite(v.x + v.y + v.z); };
    const auto isSmall = [](const aiFace& face) { return face.mNumIndices <= kCorners; };
    return mesh.HasPositions() && mesh.mMaterialIndex < scene.mNumMaterials &&
           std::ranges::all_of(std::span(mesh.mVertices, mesh.mNumVertices), isFinite) &&
           std::ranges::all_of(std::span(mesh.mFaces, mesh.mNumFaces), isSmall);
}

/// `read(mesh, vertex)` for all vertices, mesh after mesh.
template <typename Read>
auto Gather(Meshes meshes, Read read)
{
    std::vector<std::invoke_result_t<Read, const aiMesh&, unsigned>> values;
    for (const aiMesh* mesh : meshes)
        for (unsigned vertex = 0; vertex < mesh->mNumVertices; ++vertex)
            values.push_back(read(*mesh, vertex));
    return values;
}

/// A mesh that lacks a set of another gets neutral values. Normals and tangents are computed unless all have them.
void ReadAttributes(Meshes meshes, MeshSource& merged)
{
    const auto any = [&](auto test) { return std::ranges::any_of(meshes, test); };
    for (unsigned set = 0; any([&](const aiMesh* mesh) { return mesh->HasTextureCoords(set); }); ++set) {
        const aiString* name = meshes.front()->GetTextureCoordsName(set);
        const auto read = [set](const aiMesh& mesh, unsigned vertex) {
            const aiVector3D uv = mesh.HasTextureCoords(set) ? mesh.mTextureCoords[set][vertex] : aiVector3D();
            return VECTOR2{uv.x, uv.y};
        };
        merged.uvSets.push_back({.values = Gather(meshes, read), .name = name ? name->C_Str() : ""});
    }
    for (unsigned set = 0; any([&](const aiMesh* mesh) { return mesh->HasVertexColors(set); }); ++set) {
        const auto read = [set](const aiMesh& mesh, unsigned vertex) {
            return ToColour(mesh.HasVertexColors(set) ? mesh.mColors[set][vertex] : aiColor4D(1));
        };
        merged.colorSets.push_back({Gather(meshes, read)});
    }

    if (!std::ranges::all_of(meshes, &aiMesh::HasNormals))
        return;
    merged.normalSets.push_back(
        {Gather(meshes, [](const aiMesh& mesh, unsigned vertex) { return ToVector(mesh.mNormals[vertex]); })});
    if (std::ranges::all_of(meshes, &aiMesh::HasTangentsAndBitangents))
        merged.tangentSets.push_back({Gather(meshes, ReadTangent)});
}

/// Points and lines are no polygons, and are left out.
void ReadTriangles(Meshes meshes, MeshSource& merged)
{
    unsigned firstVertex = 0;
    for (const aiMesh* mesh : meshes) {
        for (const aiFace& face : std::span(mesh->mFaces, mesh->mNumFaces)) {
            if (face.mNumIndices < kCorners)
                continue;
            for (const unsigned corner : std::span(face.mIndices, kCorners))
                merged.indices.push_back(static_cast<int>(firstVertex + corner));
        }
        firstVertex += mesh->mNumVertices;
    }
}

void ReadNodeMaterials(const aiScene& scene, Meshes meshes, MeshSource& merged)
{
    for (const aiMesh* mesh : meshes) {
        MESH_MATERIAL material = ReadMaterial(scene, *mesh);
        const auto slot =
            std::ranges::find(merged.materials, material.name, &MESH_MATERIAL::name) - merged.materials.begin();
        if (slot == std::ssize(merged.materials))
            merged.materials.push_back(std::move(material));
        const auto count = std::ranges::count(std::span(mesh->mFaces, mesh->mNumFaces), kCorners, &aiFace::mNumIndices);
        merged.triangleMaterials.insert(merged.triangleMaterials.end(), count, static_cast<int>(slot));
    }

    // What the importer gives a node that has no material.
    const MESH_MATERIAL& first = merged.materials.front();
    if (merged.materials.size() == 1 && first.name == AI_DEFAULT_MATERIAL_NAME && first.GetTextureFileNames().empty())
        merged.materials.clear();
}

}  // namespace

std::optional<MeshSource> MergeNodeMeshes(const aiScene& scene, const aiNode& node)
{
    std::vector<const aiMesh*> meshes;
    for (const unsigned index : std::span(node.mMeshes, node.mNumMeshes)) {
        if (index >= scene.mNumMeshes || !IsUsable(scene, *scene.mMeshes[index]))
            return std::nullopt;
        meshes.push_back(scene.mMeshes[index]);
    }

    MeshSource merged;
    ReadTriangles(meshes, merged);
    if (merged.indices.empty())
        return std::nullopt;
    merged.name = meshes.front()->mName.C_Str();
    merged.positions =
        Gather(meshes, [](const aiMesh& mesh, unsigned vertex) { return ToVector(mesh.mVertices[vertex]); });
    ReadAttributes(meshes, merged);
    ReadNodeMaterials(scene, meshes, merged);
    return merged;
}

}  // namespace Zuverida
