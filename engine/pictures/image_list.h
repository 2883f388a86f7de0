#pragma once

#include "engine/base/bytes.h"
#include "engine/pictures/image.h"

#include <optional>
#include <string>
#include <vector>

namespace Zuverida {

/// Pictures addressed by small handles, with calls that act on the current one.
///
/// For code that must name a picture by a number; everything else holds a DORUV_IMAGE. The list owns its pictures.
/// 0 is never a handle. A call that needs a current picture answers false, 0 or an empty span without one, and a call
/// that fails leaves the picture as it was.
class DORUV_IMAGE_LIST {
public:
    DORUV_IMAGE_LIST();

    /// The picture under a handle, or null. Valid until the next ImageGen or ImageDuplicate.
    DORUV_IMAGE* Get(int handle);
    const DORUV_IMAGE* Get(int handle) const;

    /// Reserves a handle that holds no picture yet.
    int ImageGen();
    void ImageBind(int handle) { current = handle; }
    /// Deletes the picture and releases its handle. A handle without a picture stays reserved.
    bool ImageDelete(int handle);
    /// The handle of a new copy of the current picture, which stays current.
    int ImageDuplicate();

    int ImageGetWidth() const;
    int ImageGetHeight() const;
    int ImageGetBytesPerPixel() const;
    std::span<std::uint8_t> ImageGetData();

    bool ImageCreate(int width, int height, int bytesPerPixel);
    bool ImageLoadFromMemory(ByteView file);
    bool ImageLoadFromFile(const std::string& path);
    bool ImageSave(const std::string& path) const;

    /// True also for a current handle that holds no picture.
    bool ImageCrop(PixelRect area);
    /// Resizing to nothing leaves the handle without a picture.
    bool ImageResize(int width, int height);
    bool ImageCopyRect(int source, PixelRect area, int x, int y);
    bool ImageFill(std::uint32_t value);
    bool ImageDrawToBitmap(DORUV_IMAGE& bitmap, int x, int y, PixelRect area) const;

private:
    static constexpr int kNoHandle = -1;

    bool IsHandle(int handle) const { return handle > 0 && handle < static_cast<int>(slots.size()); }
    void GrowTo(std::size_t count);
    /// Puts a picture under the current handle. False without either.
    bool Replace(std::optional<DORUV_IMAGE> image);

    std::vector<std::optional<DORUV_IMAGE>> slots;
    std::vector<int> freeHandles;
    int current = kNoHandle;
};

}  // namespace Zuverida
