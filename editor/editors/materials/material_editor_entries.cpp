// The materials of the material editor's list: which one the type uses, choosing another or the own one, creating,
// duplicating, renaming and deleting a shared one, each as one undo step, with a name that the user confirms, and
// deleting at once every shared one that no particle type uses.

#include "editor/editors/materials/material_editor_dialog.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/editors/materials/material_run.h"
#include "editor/editors/materials/material_track_window.h"
#include "editor/editors/materials/rename_material_dialog.h"
#include "engine/graphics/materials/material_link.h"
#include "engine/graphics/materials/material_manager.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/file/effect_resources.h"
#include "engine/model/items/tree_operations.h"

#include <QComboBox>
#include <QToolButton>

#include <algorithm>

namespace Zuverida {

int CDialogMaterialEditor::GetSelectedEntry() const
{
    const CParticlesLib* type = GetType();
    if (!type || type->materialLink.HasOwnMaterial() || IsModelMode())
        return kOwnEntry;
    return GetMaterials().IndexOf(GetMaterials().FindById(type->materialLink.GetTarget()));
}

bool CDialogMaterialEditor::IsSharedSelected() const
{
    return GetSelectedEntry() >= 0;
}

void CDialogMaterialEditor::FillList()
{
    filling = true;
    materialList->clear();
    CMaterialManager& materials = GetMaterials();
    if (!IsModelMode()) {
        std::vector<int>& uses = useCounts;
        uses.assign(static_cast<std::size_t>(materials.GetCount()), 0);
        for (const CParticlesLib* type : ListParticlesTypes(run.GetDocument().GetRootFolder())) {
            const int index = type->materialLink.HasOwnMaterial()
                                  ? -1
                                  : materials.IndexOf(materials.FindById(type->materialLink.GetTarget()));
            if (index >= 0)
                ++uses[static_cast<std::size_t>(index)];
        }
        for (int index = 0; index < materials.GetCount(); ++index) {
            const int count = uses[static_cast<std::size_t>(index)];
            const QString name = ToQt(materials.Get(index)->name);
            materialList->addItem(count > 0 ? QString("%1 (%2)").arg(name).arg(count) : name, index);
        }
    }
    materialList->addItem(IsModelMode() ? QString("Material") : Text("Empty Material"), kOwnEntry);
    const int shown = materialList->findData(GetSelectedEntry());
    materialList->setCurrentIndex(GetSelectedMaterial() && (shown >= 0) ? shown : -1);
    filling = false;
}

void CDialogMaterialEditor::SelectEntry(int value)
{
    CParticlesLib* type = GetType();
    if (!type || IsModelMode())
        return;
    // A link to a material that the manager no longer holds selects no entry, so its own material is still to make.
    if (value == kOwnEntry ? type->materialLink.HasOwnMaterial() : value == GetSelectedEntry())
        return;
    {
        // The rows must not outlive the material that they show.
        trackWindow->ShowMaterial(nullptr);
        const UndoScope scope(run.GetDocument());
        CMaterialLink& link = type->materialLink;
        if (value >= 0) {
            if (link.HasOwnMaterial())
                ownBackup = std::make_unique<CMaterial>(*link.Resolve());
            link.library = run.GetDocument().File().Resources().library;
            link.SetTarget(GetMaterials().Get(value)->id);
        } else {
            CMaterial& own = link.ResetToOwnCopy();
            if (ownBackup && ownBackup->GetLayerCount() > 0)
                own.CopyFrom(*ownBackup);
        }
    }
    run.GetDocument().UpdateViews();
}

std::optional<std::string> CDialogMaterialEditor::AskName(const QString& proposed)
{
    CDialogRenameMaterial dialog(GetMaterials(), proposed, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ToUtf8(dialog.GetName());
}

QString CDialogMaterialEditor::ProposeName(const CMaterialManager& materials, const QString& base, int first)
{
    for (int number = first;; ++number) {
        const QString name = base + QString::number(number);
        if (!materials.FindByName(ToUtf8(name)))
            return name;
    }
}

void CDialogMaterialEditor::CreateMaterial()
{
    CParticlesLib* type = GetType();
    if (!type || !createButton->isEnabled())
        return;
    const std::optional<std::string> name = AskName(ProposeName(GetMaterials(), "Material", 1));
    if (!name)
        return;
    {
        // The rows must not outlive the material that they show.
        trackWindow->ShowMaterial(nullptr);
        const UndoScope scope(run.GetDocument());
        auto material = std::make_unique<CMaterial>();
        CMaterialLink& link = type->materialLink;
        if (link.HasOwnMaterial()) {
            // The new material takes the own one, its pictures kept in the store. The own entry brings it back
            // as it was left.
            CMaterial& own = *link.Resolve();
            ownBackup = std::make_unique<CMaterial>(own);
            for (CTrackMaterial* layer : own.composition.GetLayers())
                if (!layer->pictures.IsLink() && layer->pictures.GetFrameCount() > 0)
                    layer->pictures.LinkToShared(GetStore(), layer->pictures);
            material->CopyFrom(own);
        } else {
            material->CreateTimeline();
        }
        material->name = *name;
        link.library = run.GetDocument().File().Resources().library;
        link.SetTarget(GetMaterials().Add(std::move(material)));
    }
    run.GetDocument().UpdateViews();
}

void CDialogMaterialEditor::DuplicateMaterial()
{
    CMaterial* selected = IsSharedSelected() ? GetSelectedMaterial() : nullptr;
    if (!selected)
        return;
    const std::optional<std::string> name = AskName(ProposeName(GetMaterials(), ToQt(selected->name), 2));
    if (!name)
        return;
    {
        // The rows must not outlive the material that they show.
        trackWindow->ShowMaterial(nullptr);
        const UndoScope scope(run.GetDocument());
        auto copy = std::make_unique<CMaterial>();
        copy->CopyFrom(*selected);
        copy->name = *name;
        GetType()->materialLink.library = run.GetDocument().File().Resources().library;
        GetType()->materialLink.SetTarget(GetMaterials().Add(std::move(copy)));
    }
    run.GetDocument().UpdateViews();
}

void CDialogMaterialEditor::RenameMaterial()
{
    CMaterial* selected = IsSharedSelected() ? GetSelectedMaterial() : nullptr;
    if (!selected)
        return;
    const std::optional<std::string> name = AskName(ToQt(selected->name));
    if (!name)
        return;
    {
        const UndoScope scope(run.GetDocument());
        selected->name = *name;
    }
    run.GetDocument().UpdateViews();
}

void CDialogMaterialEditor::DeleteMaterial()
{
    if (!deleteButton->isEnabled())
        return;
    {
        // The rows must not outlive the material that they show.
        trackWindow->ShowMaterial(nullptr);
        const UndoScope scope(run.GetDocument());
        const int index = GetSelectedEntry();
        CMaterial& own = GetType()->materialLink.ResetToOwnCopy();
        if (ownBackup && ownBackup->GetLayerCount() > 0)
            own.CopyFrom(*ownBackup);
        GetMaterials().Delete(index);
    }
    run.GetDocument().UpdateViews();
}

bool CDialogMaterialEditor::IsUsed(const CMaterial& material) const
{
    const auto types = ListParticlesTypes(run.GetDocument().GetRootFolder());
    return std::ranges::any_of(types, [&](const CParticlesLib* type) { return type->materialLink.RefersTo(material); });
}

void CDialogMaterialEditor::DeleteUnusedMaterials()
{
    const auto isUsed = [this](const CMaterial& material) { return IsUsed(material); };
    if (!deleteUnusedButton->isEnabled() || !GetMaterials().HasUnused(isUsed))
        return;
    {
        // The rows must not outlive the material that they show.
        trackWindow->ShowMaterial(nullptr);
        const UndoScope scope(run.GetDocument());
        GetMaterials().PurgeUnused(isUsed);
    }
    run.GetDocument().UpdateViews();
}

}  // namespace Zuverida
