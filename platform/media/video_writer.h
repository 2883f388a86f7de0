#pragma once

#include "engine/pictures/image.h"

#include <memory>
#include <string>
#include <vector>

namespace Zuverida {

/// A video codec that the writer offers. Codecs are named by the four-character code of their AVI handler, which is
/// what the export's settings keep; 0 is uncompressed video.
struct VideoCodec {
    std::uint32_t handler = 0;
    /// The name of FFmpeg's encoder.
    const char* encoder = "";
    const char* description = "";
    /// Whether it keeps an alpha channel.
    bool holdsAlpha = false;
};

constexpr std::uint32_t MakeFourCc(const char (&code)[5])
{
    return static_cast<std::uint8_t>(code[0]) | static_cast<std::uint8_t>(code[1]) << 8 |
           static_cast<std::uint8_t>(code[2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[3])) << 24;
}

/// Those of the known codecs whose encoders this machine's libraries have, uncompressed first.
const std::vector<VideoCodec>& ListVideoCodecs();
/// Null when the handler is none of those.
const VideoCodec* FindVideoCodec(std::uint32_t handler);

struct VideoFormat {
    int width = 0;
    int height = 0;
    int framesPerSecond = 0;
    PixelFormat pixels = PixelFormat::Bgr;
    /// A handler of `ListVideoCodecs`.
    std::uint32_t codec = 0;
};

/// Writes an AVI file, uncompressed or with one of `ListVideoCodecs`. The frames go into a file beside the target,
/// which takes the target's place in `Finish`: a writer that is destroyed before that leaves nothing behind, and an
/// earlier file whole.
class VideoWriter {
public:
    /// Null when the file cannot be created, the codec is not offered, refuses the size, or the format has a number
    /// below 1.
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
