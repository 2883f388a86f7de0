#include "editor/tree/item_resources.h"

#include "editor/timeline/track_clipboard.h"
#include "engine/base/file_io.h"
#include "engine/base/file_names.h"
#include "engine/model/items/graphics.h"
#include "engine/tracks/resource.h"

#include <cmath>

namespace Zuverida {
namespace {

int RateOf(const CGraphics& item)
{
    return item.frameRate > 0 ? static_cast<int>(std::lround(item.frameRate)) : 0;
}

std::unique_ptr<CResource> MakePictures(const CGraphicsImage& item)
{
    auto resource = std::make_unique<CResourceImages>();
    for (const auto& frame : item.backgroundPictures.GetFilers())
        if (frame->HasData())
            resource->pictures.push_back({GetSafeFileName(frame->name).value_or("picture.png"), frame->data});
    if (resource->pictures.empty())
        return nullptr;
    const Filer& first = *item.backgroundPictures.GetFilers().front();
    if (!first.sourcePath.empty())
        resource->sourcePath = first.sourcePath;
    resource->numbered = resource->pictures.size() > 1;
    resource->frameSize = {std::max(1, item.maxFrameWidth), std::max(1, item.maxFrameHeight)};
    resource->frameRate = RateOf(item);
    // Played once, as the item plays them.
    resource->repeatCount = 1;
    return resource;
}

std::unique_ptr<CResource> MakeVideo(const CGraphics& item)
{
    const CAVILib& video = item.backgroundVideo;
    std::optional<Bytes> bytes = video.path.empty() ? std::nullopt : ReadFile(video.path);
    if (!bytes || bytes->empty())
        return nullptr;
    auto resource = std::make_unique<CResourceVideo>();
    // The record names the file by its path, and the reader keeps only its last part.
    resource->sourcePath = video.path;
    resource->file = {GetFileName(video.path), std::make_shared<const Bytes>(std::move(*bytes))};
    resource->frameCount = video.frameCount;
    resource->frameSize = {std::max(1, video.width), std::max(1, video.height)};
    resource->frameRate = video.rate;
    resource->frameRateKnown = video.rate > 0;
    resource->repeatCount = 1;
    return resource;
}

}  // namespace

std::unique_ptr<CResource> MakeItemResource(const CItem2& item)
{
    std::unique_ptr<CResource> resource;
    if (item.IsImage())
        resource = MakePictures(static_cast<const CGraphicsImage&>(item));
    else if (item.IsVideo())
        resource = MakeVideo(static_cast<const CGraphics&>(item));
    if (resource) {
        resource->name = item.name;
        resource->length = resource->GetLength();
    }
    return resource;
}

QByteArray CopyItemResource(const CItem2& item)
{
    const std::unique_ptr<CResource> resource = MakeItemResource(item);
    return resource ? CopyResources({resource.get()}) : QByteArray();
}

}  // namespace Zuverida
