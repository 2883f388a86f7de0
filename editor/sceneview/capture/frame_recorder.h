#pragma once

#include "engine/base/file_io.h"
#include "platform/render/offscreen_device.h"

#include <QImage>

#include <deque>
#include <future>

namespace Zuverida {

class CParticleSystemLib;
class SceneRenderer;
class ShownScene;
class VideoWriter;
enum class VideoError;

struct RecorderSettings {
    static constexpr int kUntilTheEnd = -1;

    /// Pictures get their format from its extension, and their number before that.
    QString path{};
    int firstFrame = 0;
    int lastFrame = kUntilTheEnd;
    int frameRate = 30;
    bool alphaChannel = false;
    /// With `alphaChannel`: brightness becomes alpha, which suits glowing effects that are shown over white.
    bool whiteBackground = false;
    bool writeVideo = false;
    /// A handler of `ListVideoCodecs`; 0 is uncompressed.
    std::uint32_t codec = 0;
    QSize frameSize{};
    /// Pixels of the frame by which the picture is moved.
    QPoint offset{};
    /// When set, each picture is a page of this size that holds as many frames as fit, row by row.
    QSize pageSize{};
    Qt::Orientations mirror{};
    /// 0 draws each frame whole. Otherwise it is drawn as two fields half a frame apart: with 1 the even rows (0, 2,
    /// ...) show the frame's own time and the odd rows the later one, with 2 the other way round.
    int fieldOrder = 0;

    bool IsTiled() const { return !writeVideo && !pageSize.isEmpty(); }
    /// 0 when no frame fits a page.
    int GetFramesPerFile() const;
};

/// A picture written under a temporary name beside its file.
struct PictureWrite {
    /// Why it failed, for the user; empty when it did not.
    QString failure;
    std::string temporary;
};

/// Plays a scene from its start at a fixed rate, and writes its frames as a video or as numbered pictures. It renders
/// off the screen. The scene and the renderer must outlive it. Every file is written under a temporary name beside
/// its own, and all take their places together when the recording has finished well: one that fails, or that ends
/// without `Finish`, leaves none of its files behind and every file that was there before as it was.
class FrameRecorder {
public:
    FrameRecorder(RecorderSettings settings, ShownScene& scene, SceneRenderer& renderer);
    /// Without `Finish`, nothing that it wrote is left behind.
    ~FrameRecorder();

    /// Writes the frame that is due, if one is, and moves on to the next. False when there is no more to do.
    bool Advance();
    /// Closes the video, or writes a page that is not full. False when that or any frame has failed.
    bool Finish();
    /// After a failure: the file and the frame that failed, and why, for the user. Empty while nothing failed.
    const QString& GetFailure() const { return failure; }
    /// The frame that is due next, counted from the effect's start.
    int GetCurrentFrame() const { return currentFrame; }

private:
    QImage RenderFrame();
    /// The frame that is due, with its fields when they are asked for; null when it could not be drawn.
    QImage RenderFields(double frameMilliseconds);
    bool WriteFrame(const QImage& frame);
    bool WriteVideoFrame(const QImage& frame);
    bool WriteTile(const QImage& frame);
    bool WritePicture(const QImage& picture, int frame);
    /// Waits until no more than `keep` pictures are being written; false when one of those it waited for failed.
    bool CollectWrite(std::size_t keep = 0);
    /// Puts the pictures in place. False when one could not be.
    bool CommitPictures();
    /// Keeps the first failure's reason, and answers false.
    bool Fail(int frame, const QString& reason);
    bool FailVideo(const VideoWriter* writer, VideoError error, const std::string& fileError);

    const RecorderSettings settings;
    ShownScene& scene;
    SceneRenderer& renderer;
    Gpu::OffscreenDevice device;
    std::unique_ptr<VideoWriter> video;
    /// The page that is being filled, and the frame with which it begins.
    QImage page;
    int pageStart = 0;
    /// The picture last written as a file of its own.
    QImage previousFrame;
    int currentFrame = 0;
    bool succeeded = true;
    /// With fields, the scene already stands half a frame on, where the last frame's later field was drawn.
    bool halfAhead = false;
    /// The effect ended while that field was drawn.
    bool ended = false;
    /// The pictures written so far, beside their files, in the order of their frames.
    StagedFiles written;
    struct PendingWrite {
        /// The frame with which the picture begins.
        int frame = 0;
        QString path;
        std::future<PictureWrite> result;
    };
    /// Pictures being encoded, oldest first.
    std::deque<PendingWrite> pendingWrites;
    QString failure;

    /// While a last frame is given, this emitter's second interval is lifted so that it does not cut the effect short.
    std::shared_ptr<CParticleSystemLib> prolonged;
    float savedInterval2 = 0;
};

/// "a00007.png" for the eighth frame or page of "a.png". A video and a single picture keep the path as it is.
QString MakeNumberedFileName(const RecorderSettings& settings, int frame);

/// Each pixel's brightest channel becomes its alpha, and its colour is brightened in return.
QImage TakeAlphaFromBrightness(QImage frame);
/// Each pixel takes the alpha of `coverage`, and its colour is divided by that.
QImage TakeAlphaFromCoverage(QImage frame, const QImage& coverage);

}  // namespace Zuverida
