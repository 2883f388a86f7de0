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
    struct Frame {
        SharedBytes bytes;
        std::shared_ptr<Gpu::Texture> texture;
    };
    QSize sizeLimit;
    /// One for each picture, made when it is first shown.
    std::vector<Frame> frames;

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

bool ImportPictures(CParticlesDoc& document, CItem2& item, const QStringList& paths)
{
    CBackgroundList pictures;
    for (const QString& path : paths)
        AddPictureFile(pictures, path);
    if (pictures.GetFrameCount() == 0 || Shows(item.backgroundPictures, pictures))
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
                                                : ImportPictures(document, item, {path});
}

bool ImportBackground(CParticlesDoc& document, CItem2& item, const QStringList& paths)
{
    if (paths.isEmpty())
        return false;
    const std::string extension = GetFileExtension(ToUtf8(paths.front()));
    if (paths.size() == 1 || ImageFormatTable::IsVideo(extension) || ImageFormatTable::IsModel(extension))
        return ImportBackground(document, item, paths.front());
    std::vector<std::string> sorted;
    for (const QString& path : paths)
        sorted.push_back(ToUtf8(path));
    SortFileNames(sorted);
    QStringList pictures;
    for (const std::string& path : sorted)
        pictures << ToQt(path);
    return ImportPictures(document, item, pictures);
}

int GetBackgroundFrame(int count, int framesPerSecond, double milliseconds)
{
    if (count <= 1 || milliseconds <= 0)
        return 0;
    const auto frame = static_cast<std::int64_t>(milliseconds * std::max(1, framesPerSecond) / 1000);
    return static_cast<int>(frame % count);
}

void ClearBackground(CItem2& item)
{
    item.ResetDerived();
    item.backgroundVideo.Clear();
    item.FreeModel();
    item.backgroundScale = 1;
}

std::shared_ptr<Gpu::Texture> GetBackgroundTexture(CItem2& item, double milliseconds)
{
    const int count = item.backgroundPictures.GetFrameCount();
    const int index = GetBackgroundFrame(count, item.timeline.properties.framesPerSecond, milliseconds);
    const Filer* picture = item.backgroundPictures.GetFiler(index);
    if (!picture)
        return nullptr;
    ItemMedia& media = GetMedia(item);
    const QSize limit = GetEditorOptions().textureSizeLimit;
    if (media.sizeLimit != limit || std::ssize(media.frames) != count) {
        media.sizeLimit = limit;
        media.frames.assign(count, {});
    }
    ItemMedia::Frame& frame = media.frames[index];
    if (frame.bytes != picture->data || !frame.bytes) {
        frame.bytes = picture->data;
        frame.texture = CreateTexture(LoadFrameImage(item.backgroundPictures, index), limit);
    }
    return frame.texture;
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
