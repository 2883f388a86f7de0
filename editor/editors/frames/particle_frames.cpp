#include "editor/editors/frames/particle_frames.h"

#include "editor/base/qt_text.h"
#include "editor/content/file_helpers.h"
#include "editor/content/material_layer.h"
#include "editor/content/model_files.h"
#include "editor/content/picture_files.h"
#include "editor/document/document.h"
#include "editor/editors/frames/found_textures.h"
#include "engine/base/file_io.h"
#include "engine/base/file_names.h"
#include "engine/model/emitter/emitter_definition.h"

namespace Zuverida {
namespace {

/// Reports the others.
QStringList SortExistingFiles(const QStringList& paths)
{
    std::vector<std::string> sorted;
    for (const QString& path : paths)
        sorted.push_back(ToUtf8(path));
    SortFileNames(sorted);

    QStringList existing;
    for (const std::string& path : sorted) {
        if (FileExists(path))
            existing << ToQt(path);
        else
            ReportFileTrouble(ToQt(GetFileName(path)), "does not exist");
    }
    return existing;
}

CTrackMaterial& GetOrAddCurrentLayer(CParticlesLib& type)
{
    CMaterial* material = type.materialLink.Resolve();
    if (!material)
        type.materialLink.ResetToOwnCopy();
    else if (material->GetLayerCount() == 0)
        material->composition.AddLayer();
    return *GetCurrentLayer(type);
}

/// A shared material stays, and so do the pictures on models that are only joined by more.
bool TakesFoundTextures(CParticlesLib& type, FrameLoading loading)
{
    const CTrackMaterial* layer = GetCurrentLayer(type);
    const bool hasPictures = layer && layer->pictures.GetFrameCount() > 0;
    const bool keepsModels = loading == FrameLoading::Append && type.models.GetFrameCount() > 0;
    return type.materialLink.HasOwnMaterial() && !(hasPictures && keepsModels);
}

}  // namespace

bool LoadPictureFiles(CParticlesDoc& document, CParticlesLib& type, const QStringList& paths, FrameLoading loading)
{
    CPictureListLib loaded;
    for (const QString& path : SortExistingFiles(paths))
        AddPictureFile(loaded, path);
    if (loaded.GetFrameCount() == 0)
        return false;

    const UndoScope step(document);
    CTrackMaterial& layer = GetOrAddCurrentLayer(type);
    if (loading == FrameLoading::Replace || layer.pictures.IsLink())
        layer.pictures.Clear();
    for (const auto& frame : loaded.GetFilers())
        layer.pictures.InsertFiler(std::make_unique<Filer>(*frame));
    if (!type.materialLink.HasOwnMaterial())
        layer.pictures.LinkToShared(*document.File().Resources().pictures, layer.pictures);
    layer.ForceOpacityBlending();
    return true;
}

bool LinkStoredPictures(CParticlesDoc& document, CParticlesLib& type, int id)
{
    CManager& store = *document.File().Resources().pictures;
    if (!store.FindById(id))
        return false;
    const CTrackMaterial* now = GetCurrentLayer(type);
    if (now && now->pictures.IsLink() && now->pictures.linkId == id)
        return false;
    const UndoScope step(document);
    CTrackMaterial& layer = GetOrAddCurrentLayer(type);
    layer.pictures.SetOwnerManager(&store);
    layer.pictures.SetLinkId(id);
    layer.RefreshFrames();
    layer.ForceOpacityBlending();
    return true;
}

bool LinkStoredModels(CParticlesDoc& document, CParticlesLib& type, int id)
{
    CManager& store = document.File().Resources().models;
    if (!store.FindById(id) || (type.models.IsLink() && type.models.linkId == id))
        return false;
    const UndoScope step(document);
    type.models.SetOwnerManager(&store);
    return type.models.SetLinkId(id);
}

bool LoadModelFiles(CParticlesDoc& document, CParticlesLib& type, const QStringList& paths, FrameLoading loading)
{
    CMeshListLib models;
    if (loading == FrameLoading::Append) {
        models = type.models;
        models.Unlink();
    }
    QStringList loaded;
    for (const QString& path : SortExistingFiles(paths))
        if (AddModelFile(models, path))
            loaded << path;
    if (loaded.isEmpty())
        return false;

    const UndoScope step(document);
    if (TakesFoundTextures(type, loading)) {
        const auto textures = CollectTextureLists(models, ToQt(GetFolderName(ToUtf8(loaded.front()))));
        if (!textures.empty()) {
            GetOrAddCurrentLayer(type);
            OfferTextures(document.File().Resources(), type, models, textures);
        }
    }
    type.models = models;
    type.colourSets = BuildColorSets(models);
    if (loading == FrameLoading::Replace)
        type.GetOwner().sortingMode = SortingMode::CameraNear;
    return true;
}

void ResetCurrentLayer(CParticlesDoc& document, CParticlesLib& type)
{
    const UndoScope step(document);
    CMaterial& material = *type.materialLink.Resolve();
    CTimelineMaterial& layers = material.composition;
    const int index = std::clamp(material.currentLayer, 0, material.GetLayerCount() - 1);
    layers.AddTrack(std::make_unique<CTrackMaterial>(layers), index);
    layers.DeleteTrack(index + 1);
    material.RefreshLayers();
}

}  // namespace Zuverida
