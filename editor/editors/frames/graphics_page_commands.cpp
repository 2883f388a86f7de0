// What the buttons of the picture page do, and the files dropped on it.

#include "editor/editors/frames/graphics_page.h"

#include "editor/base/dropped_files.h"
#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/content/dialogs/load_source_dialog.h"
#include "editor/content/file_helpers.h"
#include "editor/content/graphics_content.h"
#include "editor/content/model_files.h"
#include "editor/content/picture_files.h"
#include "editor/dialogs/colour_sets/colour_sets_dialog.h"
#include "editor/editors/frames/found_textures.h"
#include "editor/editors/frames/picture_dialogs.h"
#include "editor/editors/materials/material_editor_dialog.h"
#include "editor/editors/storage/storage_dialog.h"
#include "engine/base/colour.h"
#include "engine/base/file_names.h"
#include "engine/graphics/meshes/color_set.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/model_reference.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>
#include <optional>

namespace Zuverida {

// ---- Commands

void CDialogGraphics::StepFrame(int steps)
{
    CGraphicsFrames* item = GetFrameItem();
    const int count = item ? item->GetFrameCount() : 0;
    if (count < 2)
        return;
    item->SetCurrentFrame((item->GetCurrentFrame() + steps + count) % count);
    controls.Refresh();
    UpdatePreview();
}

void CDialogGraphics::OnOpen()
{
    CGraphics* item = GetItem();
    if (item->IsVideo()) {
        const QString path = GetPrompts().AskOpenPath(
            {.slot = FolderSlot::LoadBackgrounds, .filter = Text("Graphics video filter") + " (*.avi)"});
        if (!path.isEmpty())
            LoadFiles({path});
    } else if (item->UsesFrameList()) {
        CDialogFromLoad choice(false, this);
        if (item->IsModel())
            choice.OfferModels();
        if (choice.exec() != QDialog::Accepted)
            return;
        if (choice.IsFromStore()) {
            LoadFromStore();
            return;
        }
        const bool isModel = item->IsModel();
        const FileRequest request{.slot = isModel ? FolderSlot::Models : FolderSlot::LoadBackgrounds,
                                  .filter = MakeFileFilter(isModel ? FileFilter::Models : FileFilter::Pictures)};
        const QStringList paths = GetPrompts().AskOpenPaths(request);
        if (!paths.isEmpty())
            LoadFiles(paths);
    }
}

void CDialogGraphics::LoadFromStore()
{
    auto* item = static_cast<CGraphicsFrames*>(GetItem());
    const bool isModel = item->IsModel();
    const CListLib* current = item->GetFrameList();
    // The item takes the choice within the storage's own step, so that choosing is one step with what led to it.
    bool taken = false;
    const auto take = [&](int id) {
        auto* shown = static_cast<CGraphicsFrames*>(GetItem());
        if (!shown)
            return;
        EffectResources& resources = document.File().Resources();
        CManager& store = isModel ? static_cast<CManager&>(resources.modelBackgrounds) : resources.backgrounds;
        const CListLib* chosen = store.FindById(id);
        CListLib* frames = shown->GetFrameList();
        if (!chosen || !frames || (frames->IsLink() && frames->linkId == id))
            return;
        const UndoScope step(document);
        if (isModel) {
            frames->SetOwnerManager(&store);
            frames->SetLinkId(id);
        } else {
            static_cast<CGraphicsImage&>(*shown).SetPictures(store, *chosen);
        }
        // The play keeps its times: only files loaded anew bring their own duration.
        taken = true;
    };
    ChooseStoredList(document, isModel ? StoreKind::BackgroundModels : StoreKind::Backgrounds,
                     current && current->IsLink() ? current : nullptr, this, take);
    if (!taken)
        return;
    sceneDirty = true;
    document.UpdateViews();
}

void CDialogGraphics::LoadFiles(const QStringList& paths)
{
    CGraphics* item = GetItem();
    if (!item || paths.isEmpty())
        return;
    std::vector<std::string> sorted;
    for (const QString& path : paths)
        sorted.push_back(ToUtf8(path));
    SortFileNames(sorted);
    QStringList ordered;
    for (const std::string& path : sorted)
        ordered << ToQt(path);

    FoundTexturesHandler onTextures;
    if (item->IsModel()) {
        onTextures = [this, item](const CMeshListLib& models, std::span<const CPictureListLib> textures) {
            OfferTextures(document.File().Resources(), static_cast<CGraphicsModel&>(*item), models, textures);
        };
    }
    ChangeContent(*item, [&] { return SetFiles(document, *item, ordered, onTextures); });
}

bool CDialogGraphics::IsPictureNameTaken(const std::string& name) const
{
    const CGraphicsFrames* item = GetFrameItem();
    if (!item)
        return false;
    for (const auto& file : item->GetFrameList()->Resolve().GetFilers()) {
        if (file->name == name + ".png")
            return true;
    }
    return false;
}

void CDialogGraphics::SetPicture(Filer picture)
{
    auto* item = static_cast<CGraphicsImage*>(GetItem());
    CBackgroundList pictures;
    pictures.InsertFiler(std::make_unique<Filer>(std::move(picture)));
    ChangeContent(*item, [&] { return item->SetPictures(document.File().Resources().backgrounds, pictures); });
}

void CDialogGraphics::ChangeContent(CGraphics& item, const std::function<bool()>& change)
{
    bool changed = false;
    {
        const UndoScope step(document);
        changed = change();
        if (changed) {
            item.duration = item.GetDuration();
            item.playLength = item.startTime + item.duration;
        }
    }
    if (changed) {
        sceneDirty = true;
        document.UpdateViews();
    }
}

void CDialogGraphics::OnTextPicture()
{
    CDialogText dialog([this](const std::string& name) { return IsPictureNameTaken(name); }, nullptr, {}, {}, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (std::optional<Filer> picture = dialog.MakePicture())
        SetPicture(std::move(*picture));
}

void CDialogGraphics::OnSolidPicture()
{
    const QSize composition(GetItem()->timeline.properties.width, GetItem()->timeline.properties.height);
    CDialogSolid dialog([this](const std::string& name) { return IsPictureNameTaken(name); }, composition, {}, {},
                        this);
    if (dialog.exec() == QDialog::Accepted)
        SetPicture(dialog.MakePicture());
}

void CDialogGraphics::OnSave()
{
    CGraphicsFrames* item = GetFrameItem();
    if (!item || !item->HasFrames())
        return;
    const CListLib* frames = &item->GetFrameList()->Resolve();
    if (item->IsModel())
        SaveModelFiles(static_cast<const CMeshListLib&>(*frames));
    else
        SaveFramesAs(static_cast<const CPictureListLib&>(*frames), FolderSlot::SaveBackgrounds);
}

void CDialogGraphics::OnMaterial()
{
    CGraphics* item = GetItem();
    if (!item || !item->IsModel() || !item->HasFrames())
        return;
    // The editor makes one step of all that it changed, or takes it back; the scene follows the document.
    RunMaterialEditor(document, static_cast<CGraphicsModel&>(*item), this);
}

void CDialogGraphics::OnVertexColours()
{
    CGraphics* item = GetItem();
    if (!item || !item->IsModel() || item->GetFrameCount() == 0)
        return;
    auto& model = static_cast<CGraphicsModel&>(*item);
    const auto& meshes = static_cast<const CMeshListLib&>(model.GetFrameList()->Resolve());
    COLOR_SET_LIST* sets = nullptr;
    {
        // A model without colour sets is given an empty list first, which is no edit.
        const UndoSuspension quiet(document);
        sets = &model.GetColourSets();
    }
    const COLOR_SET_LIST before = *sets;
    RunColourSetsDialog(document, *sets, meshes, this);
    // The step replaced nothing of the page's item, which the document still holds.
    if (model.GetColourSets() != before)
        sceneDirty = true;
}

void CDialogGraphics::OnColour()
{
    const int old = GetItem()->tintColour;
    const QColor chosen = QColorDialog::getColor(QColor(GetColorRed(old), GetColorGreen(old), GetColorBlue(old)), this,
                                                 Text("Graphics tint"), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return;
    controls.Edit(
        [&] { GetItem()->tintColour = static_cast<int>(MakeColor(chosen.red(), chosen.green(), chosen.blue())); });
}

bool CDialogGraphics::eventFilter(QObject* watched, QEvent* event)
{
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched != textBox || !isKey)
        return PropertyPage::eventFilter(watched, event);
    const auto& key = static_cast<QKeyEvent&>(*event);
    const bool undo = key.matches(QKeySequence::Undo);
    const bool redo = key.matches(QKeySequence::Redo) ||
                      key.keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    if (!undo && !redo)
        return false;
    // Taking the override keeps the window's shortcuts out, so that the press itself comes here.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (undo && document.CanUndo())
        document.Undo();
    else if (redo && document.CanRedo())
        document.Redo();
    return true;
}

void CDialogGraphics::InsertLineBreak()
{
    if (!GetTextItem())
        return;
    textBox->insert("\\");
    textBox->setFocus();
    controls.Edit([this] { SetText(ToUtf8(textBox->text())); });
    ForgetTypingHistory();
}

void CDialogGraphics::SetText(std::string text)
{
    GetTextItem()->text = std::move(text);
    RenderTextPicture(*GetTextItem());
}

// ---- Dropping files

QStringList CDialogGraphics::ChooseFiles(const QStringList& paths) const
{
    const CGraphics* item = GetItem();
    QStringList taken;
    if (!item)
        return taken;
    for (const QString& path : paths) {
        const std::string extension = GetFileExtension(ToUtf8(path));
        const bool fits = item->IsModel()   ? ImageFormatTable::IsModel(extension)
                          : item->IsVideo() ? ImageFormatTable::IsVideo(extension)
                          : item->IsImage() ? ImageFormatTable::IsPicture(extension)
                                            : false;
        if (fits)
            taken << path;
    }
    return taken;
}

void CDialogGraphics::dragEnterEvent(QDragEnterEvent* event)
{
    event->setAccepted(!ChooseFiles(GetDroppedFiles(*event)).isEmpty());
}

void CDialogGraphics::dropEvent(QDropEvent* event)
{
    // Once the drag is over, since loading may ask questions.
    QTimer::singleShot(0, this, [this, paths = ChooseFiles(GetDroppedFiles(*event))] { LoadFiles(paths); });
}

}  // namespace Zuverida
