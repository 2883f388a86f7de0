#include "platform/media/model_import.h"

#include "engine/base/file_io.h"
#include "engine/base/file_names.h"
#include "engine/base/text.h"
#include "platform/media/node_meshes.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>

namespace Zuverida::FBX {
namespace {

/// A model file can name any path. This lets it reach the material libraries in its own folder, and nothing else.
class MaterialLibraryFiles : public Assimp::DefaultIOSystem {
public:
    explicit MaterialLibraryFiles(std::string modelFolder) : folder(std::move(modelFolder)) {}

    bool Exists(const char* name) const override { return Locate(name).has_value(); }

    Assimp::IOStream* Open(const char* name, const char*) override
    {
        const std::optional<std::string> path = Locate(name);
        return path ? DefaultIOSystem::Open(path->c_str(), "rb") : nullptr;
    }

private:
    std::optional<std::string> Locate(const char* name) const
    {
        const std::optional<std::string> fileName = GetSafeFileName(name);
        if (folder.empty() || !fileName || ToLowerAscii(GetFileExtension(*fileName)) != "mtl" ||
            !FileExists(folder + *fileName))
            return std::nullopt;
        return folder + *fileName;
    }

    std::string folder;
};

const aiScene* LoadScene(Assimp::Importer& importer, ByteView content, const std::string& sourcePath)
{
    const std::string extension = ToLowerAscii(GetFileExtension(sourcePath));
    importer.SetIOHandler(new MaterialLibraryFiles(GetFolderName(sourcePath)));  // which the importer owns
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_ANIMATIONS, false);
    return importer.ReadFileFromMemory(content.data(), content.size(), 0,
                                       extension == "dfx" ? "dxf" : extension.c_str());
}

void ConvertScene(const aiScene& scene, const aiNode& node, std::vector<MeshSource>& parts)
{
    if (std::optional<MeshSource> part = MergeNodeMeshes(scene, node))
        parts.push_back(std::move(*part));
    for (const aiNode* child : std::span(node.mChildren, node.mNumChildren))
        ConvertScene(scene, *child, parts);
}

}  // namespace

std::optional<MESH_MODEL> ImportModel(ByteView content, const std::string& sourcePath, const MeshImportSettings& least)
{
    Assimp::Importer importer;
    const aiScene* scene = LoadScene(importer, content, sourcePath);
    if (!scene || !scene->mRootNode)
        return std::nullopt;

    std::vector<MeshSource> parts;
    ConvertScene(*scene, *scene->mRootNode, parts);
    for (std::size_t index = 0; index < parts.size(); ++index)
        if (parts[index].name.empty())
            parts[index].name = GetFileName(sourcePath) + '-' + std::to_string(index + 1);
    return BuildMeshModel(parts, least);
}

}  // namespace Zuverida::FBX
