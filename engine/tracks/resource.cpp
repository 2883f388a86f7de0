#include "engine/tracks/resource.h"

#include "engine/base/archive.h"
#include "engine/base/file_names.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace Zuverida {
namespace {

constexpr int kImagesIcon = 2;
constexpr int kVideoIcon = 4;
constexpr int kEmitterIcon = 5;
constexpr int kEmitterFrameSize = 80;

std::uint64_t ToStoredTime(std::filesystem::file_time_type time)
{
    using Steps = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    constexpr std::chrono::seconds kFrom1601To1970{11'644'473'600};
    const auto since1970 = std::chrono::duration_cast<Steps>(std::chrono::file_clock::to_sys(time).time_since_epoch());
    return static_cast<std::uint64_t>((since1970 + kFrom1601To1970).count());
}

/// High half first.
void TransferFileTime(Archive& archive, std::uint64_t& time)
{
    const std::uint64_t high = archive.Exchange(static_cast<std::uint32_t>(time >> 32));
    const std::uint64_t low = archive.Exchange(static_cast<std::uint32_t>(time));
    time = high << 32 | low;
}

void TransferContent(Archive& archive, ResourceFile& file)
{
    if (archive.IsLoading()) {
        const std::optional<std::string> name = GetSafeFileName(file.name);
        archive.Require(name.has_value(), "a source file without a name");
        file.name = *name;
    }
    archive.TransferShared(file.bytes, archive.Exchange(static_cast<std::int64_t>(ViewOf(file.bytes).size())));
}

}  // namespace

std::unique_ptr<CResource> CResource::Create(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::Emitter:
        return std::make_unique<CResourceEmitter>();
    case ResourceKind::Images:
        return std::make_unique<CResourceImages>();
    case ResourceKind::Video:
        return std::make_unique<CResourceVideo>();
    }
    return nullptr;
}

void CResource::SetFileName(std::string path)
{
    name = GetFileName(path);
    sourcePath = std::move(path);
}

void CResource::Reload()
{
    std::error_code sizeError, timeError;
    const auto size = std::filesystem::file_size(sourcePath, sizeError);
    const auto time = std::filesystem::last_write_time(sourcePath, timeError);
    present = !sizeError && !timeError;
    fileTime = present ? ToStoredTime(time) : 0;
    if (present)
        fileSize = static_cast<double>(size);
}

double CResource::GetLengthOfRuns() const
{
    // Without a rate or an end of its own, the resource lasts as long as its timeline.
    if (frameRate <= 0 || repeatCount <= 0)
        return 0;
    const double runs = repeatCount;
    return (GetFrameCount() * runs + (runs - 1) * pauseFrames) / frameRate;
}

void CResource::Serialize(Archive& archive)
{
    archive.Transfer(inStore, id, name, sourcePath, icon, length, note);
    TransferFileTime(archive, fileTime);
    archive.Transfer(fileSize, frameSize, reserved, frameRate, pauseFrames, repeatCount, frameOrder, pixelAspect);
}

CResourceImages::CResourceImages() : CResource(kImagesIcon) {}

void CResourceImages::Serialize(Archive& archive)
{
    CResource::Serialize(archive);
    archive.Transfer(numbered);
}

void CResourceImages::SerializeData(Archive& archive)
{
    archive.TransferList(pictures, [&](ResourceFile& picture) {
        archive.Transfer(picture.name);
        TransferContent(archive, picture);
    });
}

CResourceVideo::CResourceVideo() : CResource(kVideoIcon) {}

void CResourceVideo::Serialize(Archive& archive)
{
    CResource::Serialize(archive);
    archive.Transfer(frameCount, frameRateKnown);
    archive.Require(frameCount >= 0, "negative frame count");
}

void CResourceVideo::SerializeData(Archive& archive)
{
    if (archive.IsLoading())
        file.name = sourcePath;
    TransferContent(archive, file);
}

CResourceEmitter::CResourceEmitter() : CResource(kEmitterIcon)
{
    frameSize = {kEmitterFrameSize, kEmitterFrameSize};
}

void CResourceEmitter::Serialize(Archive& archive)
{
    // The definition's record has no length of its own: without it the rest of the store would be read or written out
    // of step.
    if (!definition)
        archive.Fail("an emitter resource without a definition to transfer");
    CResource::Serialize(archive);
    archive.Transfer(previewSize);
    archive.Require(previewSize.width >= 0 && previewSize.height >= 0, "negative preview size");
    archive.TransferList(previewFrames);
    archive.TransferElements(previewColours, std::int64_t{previewSize.width} * previewSize.height);
    archive.Transfer(emitterName, *definition, startTime, playing);
}

}  // namespace Zuverida
