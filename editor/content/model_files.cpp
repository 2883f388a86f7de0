#include "editor/content/model_files.h"

#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/content/file_helpers.h"
#include "editor/content/picture_files.h"
#include "engine/base/file_io.h"
#include "engine/base/file_names.h"
#include "engine/graphics/materials/layer_groups.h"
#include "engine/graphics/materials/material.h"
#include "engine/pictures/file_types.h"
#include "platform/media/model_import.h"

namespace Zuverida {
namespace {

/// Each once, as plain file names.
std::vector<std::string> GetTextureNames(const CMeshListLib& models, int slot)
{
    std::vector<std::string> names;
    for (const std::string& stored : models.GetMaterial(slot)->GetTextureFileNames())
        if (const auto name = GetSafeFileName(stored); name && std::ranges::count(names, *name) == 0)
            names.push_back(*name);
    return names;
}

const CPictureListLib* FindTexture(std::span<const CPictureListLib> textures, const std::string& name)
{
    const auto found = std::ranges::find_if(
        textures, [&](const CPictureListLib& list) { return list.GetFiler(0) && list.GetFiler(0)->name == name; });
    return found == textures.end() ? nullptr : &*found;
}

bool HasPicture(const CPictureListLib& texture)
{
    return texture.GetFiler(0)->HasData();
}

CPictureListLib LoadTexture(const QString& folder, const std::string& name)
{
    CPictureListLib texture;
    const QString path = folder + ToQt(name);
    const bool found = FileExists(ToUtf8(path));
    // A file that is no picture is listed as found, quietly, and holds no bytes, so that it is never used.
    const bool isPicture = ImageFormatTable::IsPicture(GetFileExtension(name));
    if (!found || !isPicture || !AddPictureFile(texture, path)) {
        texture.InsertFiler(texture.CreateFiler());
        texture.GetFiler()->name = name;
        if (found && !isPicture)
            texture.GetFiler()->sourcePath = ToUtf8(path);
    }
    return texture;
}

bool HasLayer(const CMaterial& material, int slot, const CPictureListLib& texture)
{
    return std::ranges::any_of(material.composition.GetLayers(), [&](const CTrackMaterial* layer) {
        return layer->pictureData.textureIndex == slot && layer->pictures.HasSameFiles(texture);
    });
}

bool HasVertexColours(const MESH_MODEL& model, int slot)
{
    return std::ranges::any_of(model.parts, [slot](const MESH_PART& part) {
        const bool hasColours = !part.colorSets.empty() && !part.colorSets.front().generated;
        return hasColours && part.FindSubMesh(slot) != MESH_PART::kNoSubMesh;
    });
}

/// A file of the list that holds the same bytes and has a model, which another such file can share.
const FilerMesh* FindModelOfContent(const CMeshListLib& list, const Filer& file)
{
    for (const auto& known : list.GetFilers())
        if (AsMesh(*known).model && known->HasSameContent(file))
            return &AsMesh(*known);
    return nullptr;
}

/// So that a set number means the same in all models of a list, a new one has at least the sets of the first.
const MESH_MODEL* FindFirstModel(const CMeshListLib& list)
{
    for (int number = 0; number < list.GetModelCount(); ++number)
        if (const MESH_MODEL* model = list.GetModel(number))
            return model;
    return nullptr;
}

}  // namespace

bool AddModelFile(CMeshListLib& list, const QString& path, int index)
{
    const std::string source = ToUtf8(path);
    // A file that is gone is named without its folder; one of another type, with it.
    if (!FileExists(source)) {
        ReportFileTrouble(ToQt(GetFileName(source)), "does not exist");
        return false;
    }
    if (!ImageFormatTable::IsModel(GetFileExtension(source))) {
        ReportFileTrouble(path, "invalid extension");
        return false;
    }
    auto file = std::make_unique<FilerMesh>();
    const bool loaded = file->LoadFromFile(source);
    if (const FilerMesh* same = loaded ? FindModelOfContent(list, *file) : nullptr) {
        file->LinkTo(*same, same->state);
        list.InsertFiler(std::move(file), index);
        return true;
    }
    const MESH_MODEL* first = FindFirstModel(list);
    std::optional<MESH_MODEL> model =
        loaded ? FBX::ImportModel(file->Data(), file->sourcePath, first ? first->settings : MeshImportSettings{})
               : std::nullopt;
    if (!model) {
        ReportFileTrouble(ToQt(GetFileName(source)), "does not contain triangle models");
        return false;
    }
    file->BuildModel(std::move(*model));
    list.InsertFiler(std::move(file), index);
    return true;
}

bool WriteModelFiles(const CMeshListLib& list, const QString& path)
{
    std::vector<OutputFile> files;
    for (int index = 0; index < list.GetFrameCount(); ++index) {
        // A file that shares an earlier file's model holds the same bytes.
        if (const MESH_MODEL* model = list.GetFrameModel(index); model && list.FindFileOfModel(model) < index)
            continue;
        const SharedBytes data = list.GetFiler(index)->data;
        files.push_back({GetFrameFileName(path, index, list.GetModelCount()),
                         [data] { return data ? std::optional(*data) : std::nullopt; }});
    }
    return WriteOutputFiles(files);
}

bool SaveModelFiles(const CMeshListLib& list)
{
    if (list.GetFrameCount() == 0)
        return false;
    const QString path = AskSavePathOfSameType(list.GetFiler(0)->name, FolderSlot::Models);
    return !path.isEmpty() && WriteModelFiles(list, path);
}

bool SaveCurrentModelFile(const CMeshListLib& list)
{
    const Filer* file = list.GetFiler();
    if (!file)
        return false;
    const QString path = AskSavePathOfSameType(file->name, FolderSlot::Models);
    if (path.isEmpty())
        return false;
    // A file that shares another's model holds that file's bytes.
    const SharedBytes data = file->data;
    const OutputFile output{path, [data] { return data ? std::optional(*data) : std::nullopt; }};
    return WriteOutputFiles(std::span(&output, 1));
}

std::vector<CPictureListLib> CollectTextureLists(const CMeshListLib& models, const QString& folder)
{
    std::vector<CPictureListLib> textures;
    for (int slot = 0; slot < models.GetMaterialCount(); ++slot)
        for (const std::string& name : GetTextureNames(models, slot))
            if (!FindTexture(textures, name))
                textures.push_back(LoadTexture(folder, name));
    if (std::ranges::none_of(textures, HasPicture))
        textures.clear();
    return textures;
}

void AddTextureTracks(const CMeshListLib& models, CMaterial& material, std::span<const CPictureListLib> textures,
                      CManager& manager)
{
    for (int slot = 0; slot < models.GetMaterialCount(); ++slot) {
        const int group = LayerGroups(material.composition, LayerGrouping::Multitexture).GetNextGroupNumber();
        for (const std::string& name : GetTextureNames(models, slot)) {
            const CPictureListLib* texture = FindTexture(textures, name);
            if (!texture || !HasPicture(*texture) || HasLayer(material, slot, *texture))
                continue;
            CPictureListLib link(manager.Kind());
            link.LinkToShared(manager, *texture);
            CTrackMaterial& layer = material.AddLayer(link);
            layer.pictureData.textureIndex = slot;
            layer.SetGroup(LayerGrouping::Multitexture, group);
        }
    }
    // Among other things, this dissolves the groups of one layer.
    material.RefreshLayers();
}

COLOR_SET_LIST BuildColorSets(const CMeshListLib& models)
{
    COLOR_SET_LIST sets;
    for (int slot = 0; slot < models.GetMaterialCount(); ++slot) {
        COLOR_SET_ITEM& item = sets.GetEntry(slot);
        for (int frame = 0; frame < models.GetFrameCount() && item.IsEmpty(); ++frame)
            if (const MESH_MODEL* model = models.GetFrameModel(frame); model && HasVertexColours(*model, slot))
                item.AddStep();
    }
    return sets;
}

}  // namespace Zuverida
