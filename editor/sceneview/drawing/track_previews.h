#pragma once

// The pictures that the layers of a timeline show in the scene: the frame of a picture sequence or a video at the
// timeline's current time, a text drawn white on clear, and a solid rectangle in the track's label colour. Each is
// made again only when what it shows changed.

#include <QImage>

#include <map>
#include <memory>
#include <string>

namespace Zuverida {

class CTrack;
class VideoReader;

namespace Gpu {
class Texture;
}

class TrackPreviews {
public:
    TrackPreviews();
    ~TrackPreviews();
    TrackPreviews(const TrackPreviews&) = delete;
    TrackPreviews& operator=(const TrackPreviews&) = delete;

    /// The picture of `track` now; null when it shows none, as before a sequence starts or for a picture that
    /// cannot be read. A text track learns its size here.
    std::shared_ptr<Gpu::Texture> GetTexture(CTrack& track);
    /// Drops everything, for when the tracks are replaced.
    void Forget();

    /// Applies a resource's frame order to a picture: 1 swaps the lines of each pair, 2 copies each even line over
    /// the odd one after it.
    static void ApplyFrameOrder(QImage& picture, int frameOrder);

private:
    struct Shown {
        /// What the picture was made from.
        std::string source;
        std::shared_ptr<Gpu::Texture> texture;
        /// For videos: the reader, and the copy of the video's bytes that it reads.
        std::shared_ptr<VideoReader> video;
        std::string videoPath;
        /// For texts: the size that the text takes.
        int width = 0, height = 0;
    };

    std::shared_ptr<Gpu::Texture> Show(Shown& shown, const std::string& source, const auto& make);
    QImage MakeVideoFrame(Shown& shown, CTrack& track, int frame);

    std::map<const CTrack*, Shown> shown;
    struct Folder;
    std::unique_ptr<Folder> folder;
};

}  // namespace Zuverida
