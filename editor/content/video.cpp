#include "editor/content/video.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "engine/base/numbers.h"
#include "engine/pictures/image_file.h"
#include "platform/media/video_reader.h"
#include "platform/render/texture.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace Zuverida {
namespace {

constexpr double kMillisecondsPerSecond = 1000;
/// For a reference whose own size cannot be right.
constexpr QSize kPlaceholderSize(320, 240);

/// Nothing when the user cancels.
std::optional<CAVILib> ChooseLocation(const QString& path, const QString& projectFolder)
{
    const CAVILib absolute{.name = ToUtf8(path), .pathMode = VideoPathMode::Absolute};
    if (projectFolder.isEmpty())
        return absolute;
    if (path.startsWith(projectFolder))
        return CAVILib{.name = ToUtf8(path.mid(projectFolder.size())), .pathMode = VideoPathMode::InsideProject};

    const std::optional<bool> copy = GetPrompts().AskYesOrNo(Text("Videofile"), Text("Copy videofile?"));
    if (!copy)
        return std::nullopt;
    const QString name = QFileInfo(path).fileName();
    if (*copy && QFile::copy(path, projectFolder + name))
        return CAVILib{.name = ToUtf8(name), .pathMode = VideoPathMode::CopiedToProject};
    if (*copy)
        GetPrompts().ShowWarning(Text("Videofile"), Text("Not copy videofile"));
    return absolute;
}

}  // namespace

std::optional<CAVILib> CAVI::Open(const QString& path, const QString& projectFolder)
{
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    // Before any question, so that no file is copied in vain.
    if (!VideoReader::Open(ToUtf8(fullPath))) {
        GetPrompts().ShowError(Text("Error videofile"), Text("Videofile"));
        return std::nullopt;
    }
    const std::optional<CAVILib> location = ChooseLocation(fullPath, projectFolder);
    return location ? std::optional(CAVI(*location, projectFolder).GetReference()) : std::nullopt;
}

CAVI::CAVI(const CAVILib& stored, const QString& projectFolder) : reference(stored)
{
    const bool isRelative = stored.pathMode != VideoPathMode::Absolute;
    if ((isRelative && projectFolder.isEmpty()) || !OpenStream(ToUtf8(projectFolder)))
        OpenStream(stored.folder);
}

CAVI::~CAVI() = default;

bool CAVI::OpenStream(const std::string& folder)
{
    std::string path = reference.name;
    if (reference.pathMode != VideoPathMode::Absolute) {
        std::ranges::replace(path, '\\', '/');  // the project may come from another system
        path = folder + path;
    }
    reader = VideoReader::Open(path);
    if (!reader)
        return false;

    const VideoInfo& info = reader->GetInfo();
    reference.folder = folder;
    reference.path = path;
    reference.width = info.width;
    reference.height = info.height;
    reference.rate = TruncateToInt(std::ceil(info.framesPerSecond));
    reference.frameCount = info.frameCount;
    reference.frameDuration = kMillisecondsPerSecond / info.framesPerSecond;
    reference.duration = info.frameCount * reference.frameDuration;
    return true;
}

int CAVI::WrapFrame(int frame) const
{
    return reader ? std::max(frame, 0) % reference.frameCount : 0;
}

int CAVI::GetFrameAtTime(double milliseconds) const
{
    // The time at which a frame begins is seldom exact, and must not fall to the frame before.
    constexpr double kSlack = 1e-6;
    return reader ? WrapFrame(TruncateToInt(milliseconds / reference.frameDuration + kSlack)) : 0;
}

QSize CAVI::GetSize() const
{
    return IsAcceptableImageSize(reference.width, reference.height) ? QSize(reference.width, reference.height)
                                                                    : kPlaceholderSize;
}

QImage CAVI::ReadFrame(int frame)
{
    if (!reader)
        return DrawPlaceholder(GetSize());
    const std::optional<DORUV_IMAGE> picture = reader->ReadFrame(WrapFrame(frame));
    return picture ? ToQImage(*picture) : QImage();
}

Preview CAVI::MakePreviewBitmap(QSize room, int frame)
{
    if (!reader)
        return {DrawPlaceholder(FitRectCentered({{}, room}, GetSize()).size().expandedTo({1, 1})), GetSize()};
    return {ShrinkToFit(ReadFrame(frame == kMiddleFrame ? reference.frameCount / 2 : frame), room), GetSize()};
}

std::shared_ptr<Gpu::Texture> CAVI::GetFrameTextureAt(int frame)
{
    frame = WrapFrame(frame);
    if (std::exchange(frameInTexture, frame) == frame)
        return texture;
    if (QImage image = ReadFrame(frame); image.isNull())
        return texture;
    else if (texture)
        texture->SetImage(std::move(image));
    else
        texture = std::make_shared<Gpu::Texture>(std::move(image));
    return texture;
}

QImage CAVI::DrawPlaceholder(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QString name = ToQt(reference.name);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    // Of a name that is too long, the end says most.
    const bool fits = painter.fontMetrics().horizontalAdvance(name) <= size.width();
    painter.drawText(image.rect(), Qt::AlignTop | (fits ? Qt::AlignLeft : Qt::AlignRight), name);
    return image;
}

}  // namespace Zuverida
