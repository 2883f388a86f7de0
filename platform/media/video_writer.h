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
    /// Whether it refuses a width or height that is odd.
    bool needsEvenSize = false;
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

/// Why a video could not be written.
enum class VideoError {
    None,
    BadFormat,      ///< a size or rate that no video can have
    NoCodec,        ///< the codec is not offered here
    OddSize,        ///< the codec needs an even width and height
    EncoderFailed,  ///< the encoder refused the format, or a frame
    FileFailed,     ///< the file could not be written: `GetFileError` says why
};

/// Writes an AVI file, uncompressed or with one of `ListVideoCodecs`. The frames go into a file beside the target
/// (`FileBeside`), which takes the target's place in `Finish`: a writer that is destroyed before that leaves nothing
/// behind, and an earlier file whole.
class VideoWriter {
public:
    /// Null when the file cannot be created, the codec is not offered, refuses the size, or the format has a number
    /// below 1; then `why` and `fileError`, where given, say which.
    static std::unique_ptr<VideoWriter> Create(const std::string& path, const VideoFormat& format,
                                               VideoError* why = nullptr, std::string* fileError = nullptr);
    ~VideoWriter();

    /// Appends a frame, which must have the video's size; its pixels are converted if need be.
    [[nodiscard]] bool WriteFrame(const DORUV_IMAGE& frame);
    /// False when the file could not be completed. No frame can follow.
    [[nodiscard]] bool Finish();

    /// What made the last call fail.
    VideoError GetError() const { return error; }
    /// The system's reason, with `VideoError::FileFailed`.
    const std::string& GetFileError() const { return fileError; }

private:
    struct Output;
    explicit VideoWriter(std::unique_ptr<Output> output);
    /// Answers `succeeded`, and where it is false, what failed.
    bool Note(bool succeeded);

    std::unique_ptr<Output> output;
    VideoError error = VideoError::None;
    std::string fileError;
};

}  // namespace Zuverida
