#include "editor/editors/frames/found_textures.h"

#include "editor/base/options.h"
#include "editor/content/model_files.h"
#include "editor/editors/frames/found_textures_dialog.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/file/effect_resources.h"
#include "engine/model/items/graphics.h"

#include <QApplication>
#include <QMainWindow>

#include <algorithm>

namespace Zuverida {
namespace {

/// The window in front, or else the editor's: just after a file dialog has closed, no window may be active yet, and
/// a dialog without a parent would open in the middle of the screen rather than over the editor.
QWidget* GetDialogParent()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(window) && window->isVisible())
            return window;
    return nullptr;
}

void PrepareLayers(CMaterial& material)
{
    for (CTrackMaterial* layer : material.composition.GetLayers()) {
        layer->ForceOpacityBlending();
        if (GetEditorOptions().flipV)
            layer->pictureData.flipY = true;
    }
}

void FillMaterial(CMaterial& material, std::string name, const CMeshListLib& models,
                  std::span<const CPictureListLib> textures, CManager& store)
{
    material.name = std::move(name);
    AddTextureTracks(models, material, textures, store);
    PrepareLayers(material);
}

}  // namespace

void OfferTextures(EffectResources& resources, CParticlesLib& type, const CMeshListLib& models,
                   std::span<const CPictureListLib> textures)
{
    CMaterialManager& materials = resources.library->materials;
    CDialogTextureLoadWithMaterial dialog(textures, materials, true, GetDialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;

    if (dialog.CreatesMaterial()) {
        auto material = std::make_unique<CMaterial>();
        FillMaterial(*material, dialog.GetMaterialName(), models, textures, *resources.pictures);
        type.materialLink.library = resources.library;
        type.materialLink.SetTarget(materials.Add(std::move(material)));
    } else {
        // Of a texture that was not found there is nothing to show.
        CMaterial& material = *type.materialLink.Resolve();
        const auto wasFound = [](const CPictureListLib& texture) { return texture.GetFiler(0)->HasData(); };
        if (const auto found = std::ranges::find_if(textures, wasFound); found != textures.end())
            material.GetCurrentPicture()->LinkToShared(*resources.pictures, *found);
        PrepareLayers(material);
    }
}

void OfferTextures(EffectResources& resources, CGraphicsModel& item, const CMeshListLib& models,
                   std::span<const CPictureListLib> textures)
{
    CDialogTextureLoadWithMaterial dialog(textures, resources.library->materials, false, GetDialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    FillMaterial(item.GetMaterial(), dialog.GetMaterialName(), models, textures, resources.modelTextures);
    item.GetColourSets() = BuildColorSets(models);
}

}  // namespace Zuverida
