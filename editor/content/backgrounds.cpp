#include "editor/content/backgrounds.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/content/model_files.h"
#include "editor/content/picture_files.h"
#include "editor/content/video.h"
#include "editor/document/document.h"
#include "engine/base/file_names.h"
#include "engine/model/items/model_reference.h"
#include "engine/pictures/file_types.h"
#include "platform/render/texture.h"

#include <QFileInfo>
#include <QTimer>

namespace Zuverida {
namespace {

/// What was made of an item's picture and video, each with what it was made from.
struct ItemMedia : ItemAttachment {
    SharedBytes pictureBytes;
    QSize sizeLimit;
    std::shared_ptr<Gpu::Texture> texture;

    CAVILib videoReference;
    QString documentPath;
    std::unique_ptr<CAVI> video;
};

ItemMedia& GetMedia(CItem2& item)
{
    if (!dynamic_cast<ItemMedia*>(item.attachment.get()))
        item.attachment = std::make_unique<ItemMedia>();
    return static_cast<ItemMedia&>(*item.attachment);
}

std::shared_ptr<Gpu::Texture> CreateTexture(QImage image, QSize limit)
{
    if (image.width() <= limit.width() && image.height() <= limit.height())
        return image.isNull() ? nullptr : std::make_shared<Gpu::Texture>(std::move(image));

    // A box cannot open while the scene is painted.
    const QString text = Text("Bad texture") + QString(" %1 x %2").arg(limit.width()).arg(limit.height());
    QTimer::singleShot(0, [text] { GetPrompts().ShowInformation(Text("Warning"), text); });
    return nullptr;
}

bool Shows(const CListLib& link, const CListLib& files)
{
    return link.IsLink() && link.HasSameFiles(files);
}

bool ImportPicture(CParticlesDoc& document, CItem2& item, const QString& path)
{
    CBackgroundList pictures;
    if (!AddPictureFile(pictures, path) || Shows(item.backgroundPictures, pictures))
        return false;
    const UndoScope step(document);
    ClearBackground(item);
    item.backgroundPictures.LinkToShared(document.File().Resources().backgrounds, pictures);
    item.backgroundRect = {pictures.GetFiler()->fullWidth, pictures.GetFiler()->fullHeight};
    return true;
}

bool ImportModel(CParticlesDoc& document, CItem2& item, const QString& path)
{
    CMeshBackgroundList models;
    if (!AddModelFile(models, path) || (item.model && item.model->meshes && Shows(*item.model->meshes, models)))
        return false;
    const UndoScope step(document);
    ClearBackground(item);
    item.model = std::make_unique<CDoruvModel>();
    item.model->ResetBackgroundList().LinkToShared(document.File().Resources().modelBackgrounds, models);
    return true;
}

bool ImportVideo(CParticlesDoc& document, CItem2& item, const QString& path)
{
    const std::optional<CAVILib> video = CAVI::Open(path, GetProjectFolder(document));
    if (!video)
        return false;
    const UndoScope step(document);
    ClearBackground(item);
    item.backgroundVideo = *video;
    return true;
}

}  // namespace

bool ImportBackground(CParticlesDoc& document, CItem2& item, const QString& path)
{
    const std::string extension = GetFileExtension(ToUtf8(path));
    if (ImageFormatTable::IsVideo(extension))
        return ImportVideo(document, item, path);
    return ImageFormatTable::IsModel(extension) ? ImportModel(document, item, path)
                                                : ImportPicture(document, item, path);
}

void ClearBackground(CItem2& item)
{
    item.ResetDerived();
    item.backgroundVideo.Clear();
    item.FreeModel();
    item.backgroundScale = 1;
}

std::shared_ptr<Gpu::Texture> GetBackgroundTexture(CItem2& item)
{
    const Filer* picture = item.backgroundPictures.GetFiler(0);
    if (!picture)
        return nullptr;
    ItemMedia& media = GetMedia(item);
    const QSize limit = GetEditorOptions().textureSizeLimit;
    if (media.pictureBytes != picture->data || media.sizeLimit != limit) {
        media.pictureBytes = picture->data;
        media.sizeLimit = limit;
        media.texture = CreateTexture(LoadFrameImage(item.backgroundPictures, 0), limit);
    }
    return media.texture;
}

CAVI* GetItemVideo(const CParticlesDoc& document, CItem2& item)
{
    if (item.backgroundVideo.IsEmpty())
        return nullptr;
    ItemMedia& media = GetMedia(item);
    if (media.videoReference != item.backgroundVideo || media.documentPath != document.GetPath()) {
        media.videoReference = item.backgroundVideo;
        media.documentPath = document.GetPath();
        media.video = std::make_unique<CAVI>(item.backgroundVideo, GetProjectFolder(document));
    }
    return media.video.get();
}

QString GetProjectFolder(const CParticlesDoc& document)
{
    const QString& path = document.GetPath();
    return path.isEmpty() ? QString() : ToQt(GetFolderName(ToUtf8(QFileInfo(path).absoluteFilePath())));
}

}  // namespace Zuverida
