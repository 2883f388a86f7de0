#pragma once

#include <cstdint>
#include <string>

namespace Zuverida {

class Archive;

/// How a video's name leads to its file.
enum class VideoPathMode : std::int32_t {
    NotSet = -1,
    Absolute,         ///< The name is a full path.
    CopiedToProject,  ///< The file was copied into the project folder.
    InsideProject,    ///< The file lay in the project folder, or below it.
};

/// A reference to a video file. Videos stay outside the effect file; the editor opens them on demand.
struct CAVILib {
    std::string name;    ///< Relative to `folder`, unless the path mode is Absolute.
    std::string path;    ///< The full path under which the file was last opened.
    std::string folder;  ///< The project folder at that time, ending in a separator.
    int width = 0;
    int height = 0;
    int rate = 0;  ///< Frames per second, rounded up.
    int frameCount = 0;
    VideoPathMode pathMode = VideoPathMode::NotSet;
    /// Milliseconds. These two are not stored: whoever opens the file fills them in.
    double duration = 0.0;
    double frameDuration = 0.0;

    bool IsEmpty() const { return name.empty(); }
    void Clear() { *this = {}; }
    void Serialize(Archive& archive);
    bool operator==(const CAVILib&) const = default;
};

}  // namespace Zuverida
