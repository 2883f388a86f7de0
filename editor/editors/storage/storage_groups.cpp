#include "editor/editors/storage/storage_groups.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/content/bitmaps.h"
#include "editor/content/file_helpers.h"
#include "editor/content/list_usage.h"
#include "editor/content/model_files.h"
#include "editor/content/picture_files.h"
#include "editor/content/previews/preview_meshes.h"
#include "editor/content/previews/texture_view.h"
#include "editor/widgets/number_text.h"
#include "engine/base/file_names.h"
#include "engine/graphics/materials/material.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/model_reference.h"
#include "engine/pictures/picture_list.h"

#include <QPainter>

namespace Zuverida {
namespace {

const char* GetTitleKey(StoreKind kind)
{
    switch (kind) {
    case StoreKind::Textures:
        return "Shape manager";
    case StoreKind::Models:
        return "Mesh manager";
    case StoreKind::Backgrounds:
        return "Background manager";
    case StoreKind::BackgroundModels:
        return "Background Mesh manager";
    case StoreKind::ModelTextures:
        return "Tex Mesh manager";
    }
    return "Shape manager";
}

/// The outline and the "Not used" or "Deleted" labels of a cell.
constexpr QColor kNormalBorder{0, 128, 255};
constexpr int kLabelTop = 80;

QImage NewThumbnail(QSize size, qreal pixelRatio)
{
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::black);
    return image;
}

}  // namespace

QString GetEntryName(const CListLib& list)
{
    const Filer* first = list.GetFrameCount() > 0 ? list.GetFiler(0) : nullptr;
    if (!first)
        return Text("Storage empty list");
    return ToQt(first->DisplayName());
}

// Entries

GroupObject::GroupObject(const Group& group, QString name, CListLib* list)
    : group(group), name(std::move(name)), list(list)
{
}

int GroupObject::GetStoredSize() const
{
    int size = 0;
    if (list)
        for (const auto& frame : list->GetFilers())
            size += static_cast<int>(frame->Data().size());
    return size;
}

int GroupObject::GetFrameCount() const
{
    return list ? list->GetFrameCount() : 0;
}

void GroupObject::CountUses()
{
    if (!list) {
        itemUses = materialUses = variableUses = 0;
        return;
    }
    const ListUsage usage = GetUsage(group.GetFile(), *list);
    itemUses = static_cast<int>(usage.nodes.size());
    materialUses = static_cast<int>(usage.materials.size());
    variableUses = static_cast<int>(usage.variables.size());
}

int GroupObject::GetItemUses()
{
    if (itemUses < 0)
        CountUses();
    return itemUses;
}

int GroupObject::GetMaterialUses()
{
    if (materialUses < 0)
        CountUses();
    return materialUses;
}

int GroupObject::GetVariableUses()
{
    if (variableUses < 0)
        CountUses();
    return variableUses;
}

bool GroupObject::IsUnused()
{
    return GetItemUses() < 1 && GetMaterialUses() < 1 && GetVariableUses() < 1;
}

QString GroupObject::GetCaption()
{
    if (caption.isEmpty() && list) {
        ABitmap scratch;
        UpdateCaption(scratch);
    }
    return caption;
}

void GroupObject::LabelUnused(ABitmap& picture)
{
    picture.decoration.labels.clear();
    if (GetItemUses() <= 0 && GetMaterialUses() <= 0)
        picture.decoration.AddLabel({.text = Text("Not used"), .y = kLabelTop, .centred = true, .colour = Qt::white});
}

ABitmap GroupObject::RenderPreview(int, QSize size, qreal pixelRatio)
{
    caption.clear();
    ResetUses();
    ABitmap picture;
    picture.image = NewThumbnail(size, pixelRatio);
    return picture;
}

void GroupObject::UpdateCaption(ABitmap& picture)
{
    caption = name + "  ";
    caption += Text("Frames count") + "=" + QString::number(GetFrameCount()) + "  ";
    caption += Text("References") + "=" + QString::number(GetItemUses()) + "/" + QString::number(GetMaterialUses());
    LabelUnused(picture);
}

ABitmap GroupObjectTexture::RenderPreview(int frame, QSize size, qreal pixelRatio)
{
    ABitmap picture = GroupObject::RenderPreview(frame, size, pixelRatio);
    if (!list || list->GetFrameCount() == 0)
        return picture;
    const int index = frame % list->GetFrameCount();
    const Filer* file = list->GetFiler(index);
    width = file->fullWidth;
    height = file->fullHeight;
    optimization = 2;
    for (const auto& stored : list->GetFilers()) {
        if (stored->trimState != TrimState::Excluded) {
            optimization = stored->trimState == TrimState::Trimmed ? 1 : 0;
            break;
        }
    }
    TextureView view;
    view.SetPicture(file);
    view.SetUsedPartMarked(false);
    // Backgrounds are seldom transparent, so they are shown over black.
    const QImage drawn = view.DrawTexture(picture.image.size(), group.GetKind() != StoreKind::Backgrounds);
    if (width < 0) {
        width = view.GetPictureSize().width();
        height = view.GetPictureSize().height();
    }
    if (!drawn.isNull()) {
        // As large as at 100 %, and as sharp as the screen's pixels allow.
        const QSize shown = FitRectCentered(QRect(QPoint(), size), view.GetPictureSize()).size() * pixelRatio;
        const QSize target = drawn.size().expandedTo(shown).boundedTo(picture.image.size());
        QPainter painter(&picture.image);
        painter.scale(1 / pixelRatio, 1 / pixelRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPoint corner((picture.image.width() - target.width()) / 2,
                            (picture.image.height() - target.height()) / 2);
        painter.drawImage(QRect(corner, target), drawn);
    }
    name = ToQt(file->textureName.empty() ? file->name : file->textureName);
    UpdateCaption(picture);
    picture.decoration.textBackground = Qt::black;
    return picture;
}

void GroupObjectTexture::UpdateCaption(ABitmap& picture)
{
    caption = name + "  " + Text("Width") + "=" + QString::number(width) + "  " + Text("Height") + "=" +
              QString::number(height) + "  ";
    caption += Text("Frames count") + "=" + QString::number(GetFrameCount()) + "  ";
    caption += Text("References") + "=" + QString::number(GetItemUses()) + "/" + QString::number(GetMaterialUses()) +
               "  " + Text("Size texture") + "=" + ToQt(FloatToText(static_cast<float>(GetStoredSize() / 1024.0), 2)) +
               "K";
    LabelUnused(picture);
}

GroupObjectFrame::GroupObjectFrame(const Group& group, CListLib* list, int frame)
    : GroupObjectTexture(group, list && list->GetFiler(frame) ? ToQt(list->GetFiler(frame)->name) : QString(), list),
      frameIndex(frame)
{
}

const Filer* GroupObjectFrame::GetFrame() const
{
    return list ? list->GetFiler(frameIndex) : nullptr;
}

ABitmap GroupObjectFrame::RenderPreview(int, QSize size, qreal pixelRatio)
{
    return GroupObjectTexture::RenderPreview(frameIndex, size, pixelRatio);
}

ABitmap GroupObjectMesh::RenderPreview(int frame, QSize size, qreal pixelRatio)
{
    ABitmap picture = GroupObject::RenderPreview(frame, size, pixelRatio);
    if (!list || list->GetFrameCount() == 0)
        return picture;
    const int index = frame % list->GetFrameCount();
    if (const MESH_MODEL* model = static_cast<const CMeshListLib&>(list->Resolve()).GetFrameModel(index)) {
        const QImage rendered = RenderModelToBitmap(*model, picture.image.size(), Qt::black);
        QPainter painter(&picture.image);
        painter.scale(1 / pixelRatio, 1 / pixelRatio);
        painter.drawImage(QPoint(0, 0), rendered);
    }
    name = ToQt(list->GetFiler(index)->name);
    UpdateCaption(picture);
    picture.decoration.textBackground = Qt::black;
    return picture;
}

// Groups

Group::Group(CDoruvFileEditor& file, StoreKind kind) : file(file), kind(kind), title(Text(GetTitleKey(kind))) {}

CManager& Group::GetManager() const
{
    EffectResources& resources = file.Resources();
    switch (kind) {
    case StoreKind::Textures:
        return *resources.pictures;
    case StoreKind::Models:
        return resources.models;
    case StoreKind::Backgrounds:
        return resources.backgrounds;
    case StoreKind::BackgroundModels:
        return resources.modelBackgrounds;
    case StoreKind::ModelTextures:
        return resources.modelTextures;
    }
    return *resources.pictures;
}

CListLib* Group::GetItemList(const TreeNode& node) const
{
    switch (kind) {
    case StoreKind::Textures:
    case StoreKind::ModelTextures: {
        CMaterial* material = node.type ? node.type->materialLink.Resolve() : nullptr;
        if (!node.type || !node.type->HasLinkedPicture() || !material || material->GetLayerCount() == 0)
            return nullptr;
        return &material->GetLayerPicture(0);
    }
    case StoreKind::Models:
        return node.type && node.type->models.IsLink() && node.type->models.GetFrameCount() > 0 ? &node.type->models
                                                                                                : nullptr;
    case StoreKind::Backgrounds:
        return node.type || !node.item ? nullptr : &node.item->backgroundPictures;
    case StoreKind::BackgroundModels:
        return node.type || !node.item || !node.item->model ? nullptr : node.item->model->meshes.get();
    }
    return nullptr;
}

std::unique_ptr<GroupObject> Group::CreateEntry(const QString& name, CListLib* list) const
{
    if (IsPictures())
        return std::make_unique<GroupObjectTexture>(*this, name, list);
    return std::make_unique<GroupObjectMesh>(*this, name, list);
}

void Group::Fill()
{
    for (const auto& list : GetManager().Lists())
        Add(CreateEntry(GetEntryName(*list), list.get()));
}

std::unique_ptr<GroupObject> Group::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    std::unique_ptr<GroupObject> entry = std::move(entries[index]);
    entries.erase(entries.begin() + index);
    return entry;
}

void Group::Add(std::unique_ptr<GroupObject> entry, int index)
{
    if (index < 0 || index > GetCount())
        index = GetCount();
    entries.insert(entries.begin() + index, std::move(entry));
}

GroupObject* Group::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? entries[index].get() : nullptr;
}

GroupObject* Group::FindByList(const CListLib& list) const
{
    for (const auto& entry : entries)
        if (entry->GetList() == &list)
            return entry.get();
    return nullptr;
}

GroupFrame::GroupFrame(CDoruvFileEditor& file, CPictureListLib& pictures, bool sequence)
    : Group(file, StoreKind::Textures), pictures(pictures), sequence(sequence)
{
}

std::unique_ptr<GroupObjectFrame> GroupFrame::CreateFrameEntry(int frame) const
{
    return std::make_unique<GroupObjectFrame>(*this, &pictures.Resolve(), frame);
}

void GroupFrame::Fill()
{
    const auto& filers = pictures.GetFilers();
    if (!sequence) {
        for (int frame = 0; frame < std::ssize(filers); ++frame)
            Add(CreateFrameEntry(frame));
        return;
    }
    if (!pictures.sequence)
        return;
    // An element whose frame is gone is left out, and so leaves the sequence on OK.
    for (const FRAME_COUNTS& element : pictures.sequence->records) {
        const auto found = std::ranges::find(filers, element, &Filer::signature);
        if (found != filers.end())
            Add(CreateFrameEntry(static_cast<int>(found - filers.begin())));
    }
}

bool Group::SaveToFile(const CListLib& list) const
{
    if (IsPictures())
        return SaveFramesAs(static_cast<const CPictureListLib&>(list.Resolve()), FolderSlot::SaveParticlePictures);
    return SaveModelFiles(static_cast<const CMeshListLib&>(list.Resolve()));
}

std::unique_ptr<CListLib> Group::LoadFiles() const
{
    const FileRequest request =
        IsPictures()
            ? FileRequest{.slot = FolderSlot::LoadParticlePictures, .filter = MakeFileFilter(FileFilter::Pictures)}
            : FileRequest{.slot = FolderSlot::LoadParticleModels, .filter = MakeFileFilter(FileFilter::Models)};
    return LoadFiles(GetPrompts().AskOpenPaths(request));
}

std::unique_ptr<CListLib> Group::LoadFiles(const QStringList& paths) const
{
    std::unique_ptr<CListLib> loaded = GetManager().CreateList();
    std::vector<std::string> sorted;
    for (const QString& path : paths)
        sorted.push_back(ToUtf8(path));
    SortFileNames(sorted);
    for (const std::string& path : sorted) {
        if (IsPictures())
            AddPictureFile(static_cast<CPictureListLib&>(*loaded), ToQt(path));
        else
            AddModelFile(static_cast<CMeshListLib&>(*loaded), ToQt(path));
    }
    return loaded;
}

}  // namespace Zuverida
