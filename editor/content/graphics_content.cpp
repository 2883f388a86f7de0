#include "editor/content/graphics_content.h"

#include "editor/base/qt_text.h"
#include "editor/content/backgrounds.h"
#include "editor/content/model_files.h"
#include "editor/content/picture_files.h"
#include "editor/content/previews/preview_meshes.h"
#include "editor/content/text_rendering.h"
#include "editor/content/video.h"
#include "editor/document/document.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/model_reference.h"
#include "engine/pictures/image_file.h"

#include <QFileInfo>
#include <QPainter>

namespace Zuverida {
namespace {

bool SetPictures(CParticlesDoc& document, CGraphicsImage& item, const QStringList& paths)
{
    CBackgroundList pictures;
    for (const QString& path : paths)
        AddPictureFile(pictures, path);
    const UndoScope step(document);
    return item.SetPictures(document.File().Resources().backgrounds, pictures);
}

bool SetModels(CParticlesDoc& document, CGraphicsModel& item, const QStringList& paths,
               const FoundTexturesHandler& onTextures)
{
    CMeshBackgroundList models;
    for (const QString& path : paths)
        AddModelFile(models, path);
    if (models.GetFrameCount() == 0)
        return false;
    const QString folder = QFileInfo(paths.front()).absolutePath() + '/';
    const auto textures = onTextures ? CollectTextureLists(models, folder) : std::vector<CPictureListLib>();

    const UndoScope step(document);
    if (!textures.empty())
        onTextures(models, textures);
    if (!item.model)
        item.model = std::make_unique<CDoruvModel>();
    CMeshListLib& own = item.model->meshes ? *item.model->meshes : item.model->ResetBackgroundList();
    return own.LinkToShared(document.File().Resources().modelBackgrounds, models) || !textures.empty();
}

/// A black picture of the video's frame size, which the item keeps as its only picture in place of the frames.
std::unique_ptr<Filer> MakeVideoPlaceholder(const CAVILib& video)
{
    if (!IsAcceptableImageSize(video.width, video.height))
        return nullptr;
    DORUV_IMAGE picture(video.width, video.height, PixelFormat::Bgra);
    picture.Fill(0xFF000000);
    std::optional<Bytes> bytes = EncodeImage(picture, ImageFileFormat::Bmp);
    if (!bytes)
        return nullptr;
    auto placeholder = std::make_unique<Filer>();
    placeholder->name = "empty.bmp";
    placeholder->SetData(std::move(*bytes));
    placeholder->DecodePicture();
    return placeholder;
}

bool SetVideo(CParticlesDoc& document, CGraphics& item, const QString& path)
{
    const std::optional<CAVILib> video = CAVI::Open(path, GetProjectFolder(document));
    if (!video)
        return false;
    const UndoScope step(document);
    item.backgroundVideo = *video;
    item.frameRate = static_cast<float>(video->rate);
    item.backgroundPictures.Clear();
    if (std::unique_ptr<Filer> placeholder = MakeVideoPlaceholder(*video))
        item.backgroundPictures.InsertFiler(std::move(placeholder));
    return true;
}

Preview MakeTextPreview(const CGraphicsText& item, QSize room)
{
    const QImage letters = RenderTextBitmap(item);
    Preview preview{ShrinkToFit(letters, room), letters.size()};
    if (!letters.isNull() && !IsFontInstalled(item.fontName)) {
        // The letters are another font's, so the preview says which one is missing.
        QPainter painter(&preview.image);
        painter.setPen(Qt::white);
        painter.setBackground(Qt::black);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.drawText(preview.image.rect(), ToQt(item.fontName));
    }
    return preview;
}

Preview MakeModelPreview(const CGraphics& item, int frame, QSize room)
{
    const MESH_MODEL* model = item.model && item.model->meshes ? item.model->meshes->GetFrameModel(frame) : nullptr;
    return {model ? RenderModelToBitmap(*model, room, Qt::black) : QImage(), room};
}

Filer MakeBlankPicture()
{
    Filer blank;
    blank.name = "blank.bmp";
    blank.SetData(*EncodeImage({2, 2, PixelFormat::Bgr}, ImageFileFormat::Bmp));
    blank.DecodePicture();
    return blank;
}

}  // namespace

bool SetFiles(CParticlesDoc& document, CGraphics& item, const QStringList& paths,
              const FoundTexturesHandler& onTextures)
{
    if (item.IsImage())
        return SetPictures(document, static_cast<CGraphicsImage&>(item), paths);
    if (item.IsModel())
        return SetModels(document, static_cast<CGraphicsModel&>(item), paths, onTextures);
    return item.IsVideo() && !paths.isEmpty() && SetVideo(document, item, paths.front());
}

Preview RenderBitmap(const CParticlesDoc& document, CGraphics& item, int frame, QSize room)
{
    if (item.IsImage())
        return MakePreviewBitmap(item.backgroundPictures, room, frame);
    if (item.IsText()) {
        // The preview is of the letters that the item holds as its own picture.
        auto& text = static_cast<CGraphicsText&>(item);
        RenderTextPicture(text);
        return MakeTextPreview(text, room);
    }
    if (item.IsModel())
        return MakeModelPreview(item, frame, room);
    CAVI* video = GetItemVideo(document, item);
    return video ? video->MakePreviewBitmap(room, frame) : Preview();
}

void RenderTextPicture(CGraphicsText& item)
{
    std::optional<Filer> picture = RenderTextFile(item, TextGround::Transparent);
    CListLib& own = item.backgroundPictures;
    // An edit that leaves the letters as they were leaves the item as it was.
    const Filer* held = own.IsLink() || own.GetFrameCount() != 1 ? nullptr : own.GetFiler(0);
    if (!picture || (held && held->HasSameContent(*picture)))
        return;
    own.Clear();
    own.InsertFiler(std::make_unique<Filer>(std::move(*picture)));
    own.SetCurrentFrame(0);
}

void BindEditorPicture(const CGraphics& item, CParticlesLib& type)
{
    if (!item.IsText() && !item.IsVideo())
        return;
    std::optional<Filer> picture;
    if (item.IsText())
        picture = RenderTextFile(static_cast<const CGraphicsText&>(item), TextGround::Transparent);
    else if (item.HasFrames())
        picture = MakeBlankPicture();

    CPictureListLib& pictures = type.materialLink.Resolve()->GetLayerPicture(0);
    pictures.Clear();
    if (picture)
        pictures.InsertFiler(std::make_unique<Filer>(*picture));
    type.ResolveMaterial();
}

std::shared_ptr<Gpu::Texture> PrepareFrame(const CParticlesDoc& document, CGraphics& item, double seconds,
                                           CParticlesLib& type)
{
    CAVI* video = item.IsVideo() ? GetItemVideo(document, item) : nullptr;
    if (!video)
        return nullptr;
    for (LAYER_FRAMES& table : type.materialLink.frameTables) {
        for (MATERIAL_FRAME& frame : table.frames) {
            frame.rect = {};
            frame.texel = {std::abs(frame.texel.x), std::abs(frame.texel.y)};
            frame.Mirror(item.flipX, item.flipY);
        }
    }
    // The item plays the video's frames at a rate of its own.
    const double frames = (seconds + item.videoOffset) * item.frameRate;
    return video->GetFrameTexture(frames * video->GetReference().frameDuration);
}

}  // namespace Zuverida
