#pragma once

#include "engine/pictures/image.h"

#include <memory>
#include <optional>
#include <string>

namespace Zuverida {

struct VideoInfo {
    int width = 0;
    int height = 0;
    double framesPerSecond = 0;
    int frameCount = 0;
};

/// Reads the frames of an AVI file by number. The next frame costs one decoding; any other, as many as lie between
/// it and the key frame before it.
class VideoReader {
public:
    /// Null unless the path names an ordinary AVI file with a video stream that can be decoded and has frames.
    static std::unique_ptr<VideoReader> Open(const std::string& path);
    ~VideoReader();

    /// Every number in it is above 0.
    const VideoInfo& GetInfo() const { return info; }

    /// The frame, opaque, with four bytes to a pixel. Where the file skips a frame or ends early, the one before it.
    /// Nothing for a number outside the video, and when nothing can be decoded.
    std::optional<DORUV_IMAGE> ReadFrame(int number);

private:
    class Decoder;
    VideoReader(std::unique_ptr<Decoder> decoder, const VideoInfo& info);

    std::unique_ptr<Decoder> decoder;
    VideoInfo info;
};

}  // namespace Zuverida
