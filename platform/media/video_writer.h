#pragma once

#include "engine/pictures/image.h"

#include <memory>
#include <string>

namespace Zuverida {

struct VideoFormat {
    int width = 0;
    int height = 0;
    int framesPerSecond = 0;
    PixelFormat pixels = PixelFormat::Bgr;
};

/// Writes an uncompressed AVI file. The frames go into a file beside the target, which takes the target's place in
/// `Finish`: a writer that is destroyed before that leaves nothing behind, and an earlier file whole.
class VideoWriter {
public:
    /// Null when the file cannot be created, or the format has a number below 1.
    static std::unique_ptr<VideoWriter> Create(const std::string& path, const VideoFormat& format);
    ~VideoWriter();

    /// Appends a frame, which must have the video's size; its pixels are converted if need be.
    [[nodiscard]] bool WriteFrame(const DORUV_IMAGE& frame);
    /// False when the file could not be completed. No frame can follow.
    [[nodiscard]] bool Finish();

private:
    struct Output;
    explicit VideoWriter(std::unique_ptr<Output> output);

    std::unique_ptr<Output> output;
};

}  // namespace Zuverida
