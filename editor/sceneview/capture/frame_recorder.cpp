#include "editor/sceneview/capture/frame_recorder.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/content/bitmaps.h"
#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "engine/base/file_io.h"
#include "engine/base/file_names.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/pictures/image_file.h"
#include "platform/media/video_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

#include <future>

namespace Zuverida {
namespace {

/// A second interval, in percent, that no effect reaches.
constexpr float kEndlessInterval = 1000;
constexpr int kFrameNumberDigits = 5;

int GetBrightest(QRgb pixel)
{
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

/// Multiplies the colour by a fraction, up to white.
QRgb Scale(QRgb pixel, double numerator, double denominator, int alpha)
{
    const auto scale = [=](int channel) {
        return static_cast<int>(std::min(channel * numerator / denominator, 255.0));
    };
    return qRgba(scale(qRed(pixel)), scale(qGreen(pixel)), scale(qBlue(pixel)), alpha);
}

template <class Function>
QImage MapPixels(QImage image, Function function)
{
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = function(row[x], QPoint(x, y));
    }
    return image;
}

/// A frame or a page goes through zlib's quickest level: an export writes hundreds of them, and the pictures' own
/// encoder would take several times as long as drawing them. It is encoded in memory, so that a file that cannot be
/// written is the writer's failure to report, not the encoder's.
std::optional<Bytes> EncodeQuickPng(const QImage& picture)
{
    constexpr int kQuickestCompression = 80;  // Qt's quality: 100 stores, 0 packs hardest
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(kQuickestCompression);
    if (!writer.write(picture))
        return std::nullopt;
    return Bytes(encoded.begin(), encoded.end());
}

/// The even rows of `even` and the odd rows of `odd`, which has the same size and format.
QImage InterlaceFields(QImage even, const QImage& odd)
{
    for (int y = 1; y < even.height(); y += 2)
        std::copy_n(odd.constScanLine(y), even.bytesPerLine(), even.scanLine(y));
    return even;
}

PictureWrite WritePictureBeside(const QImage& picture, const QString& path)
{
    const std::optional<ImageFileFormat> format = ImageFileFormatOf(ToUtf8(path));
    const std::optional<Bytes> bytes = format == ImageFileFormat::Png ? EncodeQuickPng(picture)
                                       : format                       ? EncodeImage(ToPicture(picture), *format)
                                                                      : std::nullopt;
    if (!bytes)
        return {Text("Export not encoded"), {}};
    // Pictures are not synced to the disk one by one, as that would cost more than drawing them.
    PictureWrite written;
    if (const std::error_code error = WriteBeside(ToUtf8(path), *bytes, written.temporary, Sync::Cached))
        written.failure = ToQt(error.message());
    return written;
}

}  // namespace

int RecorderSettings::GetFramesPerFile() const
{
    return IsTiled() ? (pageSize.width() / frameSize.width()) * (pageSize.height() / frameSize.height()) : 1;
}

FrameRecorder::FrameRecorder(RecorderSettings recorderSettings, ShownScene& scene, SceneRenderer& renderer)
    : settings(std::move(recorderSettings)), scene(scene), renderer(renderer)
{
    succeeded = scene.IsPlayable() && settings.frameRate > 0 && !settings.frameSize.isEmpty() &&
                settings.GetFramesPerFile() > 0;
    if (succeeded && settings.lastFrame != RecorderSettings::kUntilTheEnd) {
        prolonged = scene.GetActiveEmitter().Parts().front()->GetDefinition();
        savedInterval2 = std::exchange(prolonged->interval2, kEndlessInterval);
    }
    // What recordings that were killed before their end left there.
    if (succeeded && !settings.path.isEmpty())
        RemoveLeftTemporaries(ToUtf8(QFileInfo(settings.path).absolutePath()));
    scene.Restart();
}

FrameRecorder::~FrameRecorder()
{
    CollectWrite();
    written.Discard();
    if (prolonged)
        prolonged->interval2 = savedInterval2;
}

bool FrameRecorder::Advance()
{
    if (!succeeded)
        return false;
    while (scene.IsIdleSteppingActive())
        scene.ContinueIdleStepping();
    const double frameMilliseconds = 1000.0 / settings.frameRate;
    // Fields are drawn half a frame apart, so with fields the scene moves by halves all along.
    const bool stepped = settings.fieldOrder == 0
                             ? scene.Step(frameMilliseconds)
                             : !ended && (std::exchange(halfAhead, false) || scene.Step(frameMilliseconds / 2)) &&
                                   scene.Step(frameMilliseconds / 2);
    if (!stepped) {
        // An effect that ends one frame before the last one asked for gives its final picture to that frame too.
        if (currentFrame == settings.lastFrame && !previousFrame.isNull())
            succeeded = WritePicture(previousFrame, currentFrame);
        return false;
    }
    if (currentFrame >= settings.firstFrame) {
        const QImage frame = RenderFields(frameMilliseconds);
        succeeded = frame.isNull()
                        ? Fail(currentFrame, Text("Export not drawn"))
                        : WriteFrame(frame.mirrored(settings.mirror & Qt::Horizontal, settings.mirror & Qt::Vertical));
    }
    return succeeded && currentFrame++ != settings.lastFrame;
}

bool FrameRecorder::Finish()
{
    if (const std::unique_ptr<VideoWriter> finished = std::move(video); finished && succeeded && !finished->Finish())
        succeeded = FailVideo(finished.get(), finished->GetError(), finished->GetFileError());
    if (!page.isNull() && succeeded)
        succeeded = WritePicture(std::exchange(page, {}), pageStart);
    succeeded = CollectWrite() && succeeded && CommitPictures();
    written.Discard();
    return succeeded;
}

bool FrameRecorder::CommitPictures()
{
    std::size_t failed = 0;
    const std::error_code error = written.Commit(&failed);
    // The pictures are staged in the order of their frames, one file for each page.
    return !error ||
           Fail(settings.firstFrame + static_cast<int>(failed) * settings.GetFramesPerFile(), ToQt(error.message()));
}

bool FrameRecorder::Fail(int frame, const QString& reason)
{
    if (failure.isEmpty())
        failure = Text("Export failed at")
                      .arg(QDir::toNativeSeparators(MakeNumberedFileName(settings, frame)))
                      .arg(frame)
                      .arg(reason);
    return false;
}

bool FrameRecorder::FailVideo(const VideoWriter* writer, VideoError error, const std::string& fileError)
{
    const VideoCodec* codec = FindVideoCodec(settings.codec);
    const QString codecName = codec ? ToQt(codec->description) : QString();
    switch (writer ? writer->GetError() : error) {
    case VideoError::BadFormat:
        return Fail(currentFrame, Text("Export bad video format"));
    case VideoError::NoCodec:
        return Fail(currentFrame, Text("Export codec not offered"));
    case VideoError::OddSize:
        return Fail(currentFrame, Text("Export even size").arg(codecName));
    case VideoError::FileFailed:
        return Fail(currentFrame, ToQt(writer ? writer->GetFileError() : fileError));
    case VideoError::None:
    case VideoError::EncoderFailed:
        break;
    }
    return Fail(currentFrame, Text("Export encoder failed").arg(codecName));
}

QImage FrameRecorder::RenderFrame()
{
    SceneView view(scene, settings.frameSize);
    ShiftView(view, settings.offset);
    const auto render = [&](const FrameOptions& options) {
        return device.Render(view.size,
                             [&](Gpu::RenderDevice& target) { renderer.Render(target, scene, view, options); });
    };
    if (!settings.alphaChannel)
        return render({.aids = false}).convertToFormat(QImage::Format_RGB32);

    FrameOptions particlesAlone{.clearColour = 0, .background = false, .aids = false};
    QImage frame = render(particlesAlone);
    if (settings.whiteBackground)
        return TakeAlphaFromBrightness(std::move(frame));
    particlesAlone.forceAdditive = true;
    return TakeAlphaFromCoverage(std::move(frame), render(particlesAlone));
}

QImage FrameRecorder::RenderFields(double frameMilliseconds)
{
    const QImage own = RenderFrame();
    if (settings.fieldOrder == 0 || own.isNull())
        return own;
    // The later field is half of the way to the next frame. Where the effect ends on the way, nothing is left to
    // show there, and the frame keeps its own picture whole.
    halfAhead = true;
    ended = !scene.Step(frameMilliseconds / 2);
    if (ended)
        return own;
    const QImage later = RenderFrame();
    if (later.isNull())
        return later;
    return settings.fieldOrder == 2 ? InterlaceFields(later, own) : InterlaceFields(own, later);
}

bool FrameRecorder::WriteFrame(const QImage& frame)
{
    if (settings.writeVideo)
        return WriteVideoFrame(frame);
    if (settings.IsTiled())
        return WriteTile(frame);
    previousFrame = frame;
    return WritePicture(frame, currentFrame);
}

bool FrameRecorder::WriteVideoFrame(const QImage& frame)
{
    const DORUV_IMAGE picture = ToPicture(frame);
    const VideoCodec* codec = FindVideoCodec(settings.codec);
    if (!codec)
        return FailVideo(nullptr, VideoError::NoCodec, {});
    const PixelFormat pixels = codec->holdsAlpha ? picture.Format() : PixelFormat::Bgr;
    if (!video) {
        VideoError error = VideoError::None;
        std::string fileError;
        video = VideoWriter::Create(ToUtf8(settings.path),
                                    {picture.Width(), picture.Height(), settings.frameRate, pixels, settings.codec},
                                    &error, &fileError);
        if (!video)
            return FailVideo(nullptr, error, fileError);
    }
    return video->WriteFrame(picture) || FailVideo(video.get(), VideoError::None, {});
}

bool FrameRecorder::WriteTile(const QImage& frame)
{
    if (page.isNull()) {
        page = QImage(settings.pageSize, frame.format());
        if (page.isNull())
            return Fail(currentFrame,
                        Text("Export no memory").arg(settings.pageSize.width()).arg(settings.pageSize.height()));
        page.fill(Qt::transparent);
        pageStart = currentFrame;
    }

    // Copied, since painting would round the colours of translucent pixels.
    const int tile = currentFrame - pageStart, columns = page.width() / frame.width();
    const QPoint corner(tile % columns * frame.width(), tile / columns * frame.height());
    for (int y = 0; y < frame.height(); ++y)
        std::copy_n(frame.constScanLine(y), frame.bytesPerLine(),
                    page.scanLine(corner.y() + y) + corner.x() * sizeof(QRgb));
    return tile + 1 < settings.GetFramesPerFile() || WritePicture(std::exchange(page, {}), pageStart);
}

bool FrameRecorder::WritePicture(const QImage& picture, int frame)
{
    // Pictures are encoded while the next frames are drawn, a few at once, since encoding costs more than drawing.
    constexpr std::size_t kWritesAtOnce = 4;
    if (!CollectWrite(kWritesAtOnce - 1))
        return false;
    const QString path = MakeNumberedFileName(settings, frame);
    pendingWrites.push_back(
        {frame, path, std::async(std::launch::async, [picture, path] { return WritePictureBeside(picture, path); })});
    return true;
}

bool FrameRecorder::CollectWrite(std::size_t keep)
{
    bool ok = true;
    for (; pendingWrites.size() > keep; pendingWrites.pop_front()) {
        PendingWrite& pending = pendingWrites.front();
        PictureWrite result = pending.result.get();
        if (result.failure.isEmpty())
            written.Adopt(ToUtf8(pending.path), std::move(result.temporary));
        else
            ok = Fail(pending.frame, result.failure);
    }
    return ok;
}

QString MakeNumberedFileName(const RecorderSettings& settings, int frame)
{
    if (settings.writeVideo || settings.firstFrame == settings.lastFrame)
        return settings.path;
    const std::string path = ToUtf8(settings.path);
    const QString number = QString::number((frame - settings.firstFrame) / settings.GetFramesPerFile())
                               .rightJustified(kFrameNumberDigits, '0');
    return ToQt(RemoveFileExtension(path)) + number + "." + ToQt(GetFileExtension(path));
}

QImage TakeAlphaFromBrightness(QImage frame)
{
    return MapPixels(std::move(frame), [](QRgb pixel, QPoint) {
        const int brightest = GetBrightest(pixel);
        return Scale(pixel, 2 * 255 - brightest, 255, brightest);
    });
}

QImage TakeAlphaFromCoverage(QImage frame, const QImage& coverage)
{
    return MapPixels(std::move(frame), [&coverage](QRgb pixel, QPoint point) {
        const int alpha = qAlpha(coverage.pixel(point));
        // Dividing by no less than the brightest channel keeps the hue where the colour would pass white.
        const int divisor = alpha == 0 ? 255 : std::max(alpha, GetBrightest(pixel));
        return Scale(pixel, 255, divisor, alpha);
    });
}

}  // namespace Zuverida
