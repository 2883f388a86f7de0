// What the storage dialog does to the stored lists: saving and loading them, deleting the unused, optimising and
// merging.

#include "editor/editors/storage/storage_dialog.h"

#include "editor/base/language.h"
#include "editor/content/list_usage.h"
#include "editor/document/document.h"
#include "engine/graphics/meshes/mesh_list.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace Zuverida {

void CDialogManager::SaveToFile()
{
    if (const GroupObject* entry = panel->GetCurrentEntry())
        panel->GetCurrentGroup()->SaveToFile(*entry->GetList());
}

void CDialogManager::DeleteUnused()
{
    ABlankSection* section = panel->GetCurrentSection();
    Group* group = panel->GetCurrentGroup();
    if (!section || !group || !(mode & kDelete))
        return;
    for (int k = 0; k < section->GetSelectedCount(); ++k) {
        const int cell = section->GetSelected(k);
        GroupObject* entry = group->GetAt(cell);
        if (!entry->IsValid()) {
            // Deleted before: its cell only says so again.
            panel->SetLabel(cell, Text("Deleted"));
            continue;
        }
        if (!entry->IsUnused())
            continue;
        StartChange();
        CListLib* list = entry->GetList();
        scales.erase(list);
        group->GetManager().RemoveAt(GetManagerIndex(cell));
        entry->MarkDeleted();
        panel->SetLabel(cell, Text("Deleted"));
    }
    UpdateControls();
}

void CDialogManager::LoadFromFile()
{
    if (Group* group = panel->GetCurrentGroup()) {
        const std::unique_ptr<CListLib> loaded = group->LoadFiles();
        ApplyLoaded(*loaded, panel->GetCurrentEntry() ? panel->GetCurrentCell() : -1);
    }
}

void CDialogManager::ApplyLoaded(CListLib& loaded, int cell)
{
    Group* group = panel->GetCurrentGroup();
    if (!group || loaded.GetFrameCount() == 0)
        return;
    const int managerIndex = GetManagerIndex(cell);
    if (managerIndex < 0 && !(mode & kLoadNew))
        return;
    StartChange();
    CManager& manager = group->GetManager();
    if (managerIndex < 0) {
        CListLib* added = manager.FindById(manager.AddList(loaded));
        group->Add(group->CreateEntry(GetEntryName(*added), added));
        panel->AddCell();
        // The new entry is the one to work on next.
        panel->SelectAll(false);
        panel->SetSelected(group->GetCount() - 1, true);
    } else {
        CListLib& target = *manager.GetList(managerIndex);
        const int id = target.linkId;
        target.CopyFrom(loaded);
        target.linkId = id;
        scales.erase(&target);
        RefreshCaption(cell);
        AfterPicturesChanged();
    }
    UpdateControls();
}

void CDialogManager::SetOptimization(bool on)
{
    ABlankSection* section = panel->GetCurrentSection();
    Group* group = panel->GetCurrentGroup();
    if (!section || !group || !group->CanScale())
        return;
    for (int k = 0; k < section->GetSelectedCount(); ++k) {
        const int cell = section->GetSelected(k);
        const int managerIndex = GetManagerIndex(cell);
        CListLib* list = managerIndex < 0 ? nullptr : group->GetManager().GetList(managerIndex);
        if (!list)
            continue;
        for (int frame = 0; frame < list->GetFrameCount(); ++frame) {
            Filer& file = *list->GetFiler(frame);
            if (file.trimState == TrimState::Trimmed && !on) {
                StartChange();
                // Whole again, with its size known.
                if (file.RestoreFullPicture())
                    file.DecodePicture(Filer::kKeepAll);
            } else if (file.trimState == TrimState::Whole && on) {
                StartChange();
                // Borders that are wholly transparent go.
                const int format = file.GetPictureFormat();
                file.DecodePicture(format < Filer::kKeepAll ? format : 0);
            }
        }
        scales.erase(list);
        RefreshCaption(cell);
    }
    AfterPicturesChanged();
    UpdateControls();
    optimization->setFocus();
}

void CDialogManager::MergeOnto(int target, bool copy)
{
    ABlankSection* section = panel->GetCurrentSection();
    Group* group = panel->GetCurrentGroup();
    GroupObject* destination = group ? group->GetAt(target) : nullptr;
    // A deleted entry takes nothing.
    if (!destination || !destination->IsValid() || !(mode & kDrag))
        return;
    CManager& manager = group->GetManager();
    bool merged = false;
    const int selected = section->GetSelectedCount();
    for (int k = 0; k < selected; ++k) {
        const int cell = section->GetSelected(k);
        GroupObject* dragged = group->GetAt(cell);
        if (cell == target || !dragged->IsValid() || dragged->GetItemUses() == 0)
            continue;
        StartChange();
        int id = destination->GetList()->linkId;
        if (copy) {
            id = manager.AddList(*destination->GetList());
            CListLib* added = manager.FindById(id);
            group->Add(group->CreateEntry(GetEntryName(*added), added));
            panel->AddCell();
        }
        ApplyToItems(document.File(), *dragged->GetList(), id);
        RefreshCaption(cell);
        if (copy)
            RefreshCaption(group->GetCount() - 1);
        merged = true;
    }
    if (merged) {
        RefreshCaption(target);
        AfterPicturesChanged();
    }
    UpdateControls();
}

}  // namespace Zuverida
