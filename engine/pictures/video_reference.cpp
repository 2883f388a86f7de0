#include "engine/pictures/video_reference.h"

#include "engine/base/archive.h"

namespace Zuverida {

void CAVILib::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        Clear();
    std::int32_t reserved[2] = {};
    archive.Transfer(name, path, width, height, rate, reserved, frameCount);
    archive.TransferEnum(pathMode, VideoPathMode::InsideProject, VideoPathMode::NotSet);
    archive.Transfer(folder);
}

}  // namespace Zuverida
