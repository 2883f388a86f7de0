#pragma once

#include "editor/content/bitmaps.h"
#include "engine/pictures/video_reference.h"

#include <memory>

namespace Zuverida {

class VideoReader;

namespace Gpu {
class Texture;
}

/// Plays the file that a video reference names. It works on a copy of the reference, so showing a video never changes
/// the document. While the file is missing, every frame is its name in white on black.
class CAVI {
public:
    static constexpr int kMiddleFrame = -1;

    /// A reference to a video file. For one outside `projectFolder` the user is asked whether to copy it there.
    /// The folder ends in a separator, or is empty for a document without a file.
    /// Nothing when the user cancels and, after a message, when the file cannot be played.
    static std::optional<CAVILib> Open(const QString& path, const QString& projectFolder);

    /// A relative name is looked for in `projectFolder`, and then where the project was when the video was chosen.
    CAVI(const CAVILib& reference, const QString& projectFolder);
    ~CAVI();

    /// False when the file is missing or cannot be played.
    bool IsOpen() const { return reader != nullptr; }
    /// With the numbers that the file has now, durations included.
    const CAVILib& GetReference() const { return reference; }

    /// The frame that is shown at that time. Here and below, the video repeats.
    int GetFrameAtTime(double milliseconds) const;
    /// Null when the frame cannot be read.
    QImage ReadFrame(int frame);
    Preview MakePreviewBitmap(QSize room, int frame = kMiddleFrame);

    /// The frame fills the texture, which is the same one for every frame. It stays as it was when the frame cannot
    /// be read, and is null until one could.
    std::shared_ptr<Gpu::Texture> GetFrameTextureAt(int frame);
    std::shared_ptr<Gpu::Texture> GetFrameTexture(double milliseconds)
    {
        return GetFrameTextureAt(GetFrameAtTime(milliseconds));
    }

private:
    bool OpenStream(const std::string& folder);
    int WrapFrame(int frame) const;
    QSize GetSize() const;
    QImage DrawPlaceholder(QSize size) const;

    CAVILib reference;
    std::unique_ptr<VideoReader> reader;
    std::shared_ptr<Gpu::Texture> texture;
    std::optional<int> frameInTexture;
};

}  // namespace Zuverida
