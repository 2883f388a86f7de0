// The layers of the material editor: their pictures added, changed, dropped or deleted, from files or the store, and
// the shader that draws them.

#include "editor/editors/materials/material_editor_dialog.h"

#include "editor/base/qt_text.h"
#include "editor/content/file_helpers.h"
#include "editor/content/picture_files.h"
#include "editor/document/document.h"
#include "editor/editors/materials/material_run.h"
#include "editor/editors/materials/material_track_window.h"
#include "editor/editors/shaders/shader_dialog.h"
#include "editor/editors/storage/storage_dialog.h"
#include "engine/graphics/materials/material_link.h"
#include "engine/graphics/materials/material_manager.h"
#include "engine/graphics/shaders/technique.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/file/effect_resources.h"

#include <QToolButton>

namespace Zuverida {

CManager& CDialogMaterialEditor::GetStore() const
{
    EffectResources& resources = run.GetDocument().File().Resources();
    return IsModelMode() ? static_cast<CManager&>(resources.modelTextures) : *resources.pictures;
}

std::optional<CPictureListLib> CDialogMaterialEditor::LoadPictures(const QStringList& files)
{
    CPictureListLib pictures;
    {
        // Loading tells of a bad file itself; the pictures enter the store only with the layer that shows them.
        const UndoSuspension suspension(run.GetDocument());
        for (const QString& file : files)
            AddPictureFile(pictures, file);
    }
    if (pictures.GetFrameCount() == 0)
        return std::nullopt;
    return pictures;
}

std::optional<int> CDialogMaterialEditor::ChooseStoredPictures(const CListLib* current)
{
    // The storage works inside the step of the caller, which it leaves open; Cancel there puts its store back.
    return ChooseStoredList(run.GetDocument(), IsModelMode() ? StoreKind::ModelTextures : StoreKind::Textures,
                            current && current->IsLink() ? current : nullptr, this);
}

CPictureListLib CDialogMaterialEditor::MakeStoredLink(int id) const
{
    CPictureListLib link;
    link.SetOwnerManager(&GetStore());
    link.SetLinkId(id);
    return link;
}

void CDialogMaterialEditor::AddTexture()
{
    CMaterial* material = GetSelectedMaterial();
    if (!material || !addTextureButton->isEnabled())
        return;
    {
        // What is done in the storage and the new layer are one step; a layer without pictures is none.
        const UndoScope scope(run.GetDocument());
        const std::optional<int> id = ChooseStoredPictures(nullptr);
        if (!id || !GetStore().FindById(*id))
            return;
        material = GetSelectedMaterial();
        if (!material)
            return;
        CTrackMaterial& layer = material->AddLayer(MakeStoredLink(*id));
        layer.RefreshFrames();
        layer.ForceOpacityBlending();
        material->RefreshLayers();
    }
    run.GetDocument().UpdateViews();
}

void CDialogMaterialEditor::DeleteTextures()
{
    CMaterial* material = GetSelectedMaterial();
    if (!material || !deleteTextureButton->isEnabled())
        return;
    {
        trackWindow->ShowMaterial(nullptr);
        const UndoScope scope(run.GetDocument());
        CTimelineMaterial& composition = material->composition;
        // The last layer stays: a material has at least one.
        for (int index = 0; index < composition.GetTrackCount() && composition.GetTrackCount() > 1;) {
            if (composition.GetLayer(index).selected)
                composition.DeleteTrack(index);
            else
                ++index;
        }
        material->currentLayer = std::clamp(material->currentLayer, 0, composition.GetTrackCount() - 1);
        material->RefreshLayers();
    }
    run.GetDocument().UpdateViews();
}

void CDialogMaterialEditor::ChangeTextures()
{
    CMaterial* material = GetSelectedMaterial();
    if (!material)
        return;
    const CTrackMaterial* first = nullptr;
    for (const CTrackMaterial* layer : material->composition.GetLayers())
        if (layer->selected && !first)
            first = layer;
    if (!first)
        return;
    {
        const UndoScope scope(run.GetDocument());
        const std::optional<int> id = ChooseStoredPictures(&first->pictures);
        if (!id || !GetStore().FindById(*id))
            return;
        material = GetSelectedMaterial();
        if (!material)
            return;
        for (CTrackMaterial* layer : material->composition.GetLayers()) {
            if (!layer->selected)
                continue;
            layer->pictures = MakeStoredLink(*id);
            layer->RefreshFrames();
            layer->ForceOpacityBlending();
        }
        material->RefreshLayers();
    }
    run.GetDocument().UpdateViews();
}

void CDialogMaterialEditor::ChooseShader()
{
    CMaterial* material = GetSelectedMaterial();
    if (!material || !shaderButton->isEnabled())
        return;
    std::vector<CTrackMaterial*> layers;
    for (CTrackMaterial* layer : material->composition.GetLayers())
        if (layer->selected)
            layers.push_back(layer);
    if (layers.empty() && material->GetLayerCount() > 0)
        layers.push_back(&material->GetLayer(std::clamp(material->currentLayer, 0, material->GetLayerCount() - 1)));
    EffectResources& resources = run.GetDocument().File().Resources();
    const std::int32_t current = layers.empty() ? kNoShaderItem : layers.front()->pictureData.technique;
    CDialogShader dialog(*resources.library, resources.pictures.get(), &resources.backgrounds, current, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    {
        const UndoScope scope(run.GetDocument());
        MaterialLibrary& library = *resources.library;
        library.shaders = dialog.GetShaders();
        library.variables = dialog.GetVariables();
        // A type made in the editor may not know the effect's shaders yet.
        if (CParticlesLib* type = GetType())
            type->materialLink.library = resources.library;
        if (const CTechnique* technique = dialog.GetChosenTechnique()) {
            for (CTrackMaterial* layer : layers) {
                layer->pictureData.technique = technique->shaderId;
                layer->pictureData.vertexShader = technique->vertexShader;
                layer->pictureData.pixelShader = technique->pixelShader;
            }
        }
        material->RefreshLayers();
    }
    run.GetDocument().UpdateViews();
}

void CDialogMaterialEditor::DropFiles(CTrackMaterial* layer, const QStringList& files)
{
    CMaterial* material = GetSelectedMaterial();
    if (!material)
        return;
    // Pictures dropped beside the layers make a new layer; where none may be added they do nothing (the tips of the
    // layer buttons say why).
    if (!layer &&
        (!(IsModelMode() || IsSharedSelected()) || material->GetLayerCount() >= CTrackMaterialWnd::kMaxLayers))
        return;
    // Nothing that does not load reaches the store or the layer.
    const std::optional<CPictureListLib> pictures = LoadPictures(files);
    if (!pictures)
        return;
    {
        const UndoScope scope(run.GetDocument());
        CManager& store = GetStore();
        if (layer) {
            layer->pictures.LinkToShared(store, *pictures);
            layer->ForceOpacityBlending();
        } else {
            CPictureListLib link;
            link.LinkToShared(store, *pictures);
            material->AddLayer(link).ForceOpacityBlending();
        }
        material->RefreshLayers();
    }
    run.GetDocument().UpdateViews();
}

}  // namespace Zuverida
