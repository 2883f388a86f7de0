#include "engine/pictures/image_list.h"

#include "engine/pictures/image_file.h"

#include <utility>

namespace Zuverida {

DORUV_IMAGE_LIST::DORUV_IMAGE_LIST() : slots(1)
{
    constexpr std::size_t kFirstSlotCount = 10;
    GrowTo(kFirstSlotCount);
}

const DORUV_IMAGE* DORUV_IMAGE_LIST::Get(int handle) const
{
    return IsHandle(handle) && slots[handle] ? &*slots[handle] : nullptr;
}

DORUV_IMAGE* DORUV_IMAGE_LIST::Get(int handle)
{
    return const_cast<DORUV_IMAGE*>(std::as_const(*this).Get(handle));
}

int DORUV_IMAGE_LIST::ImageGen()
{
    if (freeHandles.empty())
        GrowTo(slots.size() + slots.size() / 4);
    const int handle = freeHandles.back();
    freeHandles.pop_back();
    slots[handle].reset();
    return handle;
}

bool DORUV_IMAGE_LIST::ImageDelete(int handle)
{
    if (handle == current)
        current = kNoHandle;
    if (!Get(handle))
        return false;
    slots[handle].reset();
    freeHandles.push_back(handle);
    return true;
}

int DORUV_IMAGE_LIST::ImageDuplicate()
{
    if (!Get(current))
        return 0;
    const int handle = ImageGen();
    slots[handle] = slots[current];
    return handle;
}

int DORUV_IMAGE_LIST::ImageGetWidth() const
{
    const DORUV_IMAGE* image = Get(current);
    return image ? image->Width() : 0;
}

int DORUV_IMAGE_LIST::ImageGetHeight() const
{
    const DORUV_IMAGE* image = Get(current);
    return image ? image->Height() : 0;
}

int DORUV_IMAGE_LIST::ImageGetBytesPerPixel() const
{
    const DORUV_IMAGE* image = Get(current);
    return image ? image->GetBytesPerPixel() : 0;
}

std::span<std::uint8_t> DORUV_IMAGE_LIST::ImageGetData()
{
    DORUV_IMAGE* image = Get(current);
    return image ? image->Data() : std::span<std::uint8_t>();
}

bool DORUV_IMAGE_LIST::ImageCreate(int width, int height, int bytesPerPixel)
{
    const auto format = static_cast<PixelFormat>(bytesPerPixel);
    return (format == PixelFormat::Bgr || format == PixelFormat::Bgra) && Replace(DORUV_IMAGE(width, height, format));
}

bool DORUV_IMAGE_LIST::ImageLoadFromMemory(ByteView file)
{
    return Replace(DecodeImage(file));
}

bool DORUV_IMAGE_LIST::ImageLoadFromFile(const std::string& path)
{
    return Replace(LoadImageFile(path));
}

bool DORUV_IMAGE_LIST::ImageSave(const std::string& path) const
{
    const DORUV_IMAGE* image = Get(current);
    return image && SaveImageFile(*image, path);
}

bool DORUV_IMAGE_LIST::ImageCrop(PixelRect area)
{
    const DORUV_IMAGE* image = Get(current);
    return image ? Replace(image->Cropped(area)) : IsHandle(current);
}

bool DORUV_IMAGE_LIST::ImageResize(int width, int height)
{
    DORUV_IMAGE* image = Get(current);
    if (!image)
        return false;
    *image = image->Resized(width, height);
    if (image->IsEmpty())
        slots[current].reset();
    return true;
}

bool DORUV_IMAGE_LIST::ImageCopyRect(int source, PixelRect area, int x, int y)
{
    DORUV_IMAGE* image = Get(current);
    return image && Get(source) && image->CopyRect(*Get(source), area, x, y);
}

bool DORUV_IMAGE_LIST::ImageFill(std::uint32_t value)
{
    DORUV_IMAGE* image = Get(current);
    if (image)
        image->Fill(value);
    return image != nullptr;
}

bool DORUV_IMAGE_LIST::ImageDrawToBitmap(DORUV_IMAGE& bitmap, int x, int y, PixelRect area) const
{
    const DORUV_IMAGE* image = Get(current);
    if (image)
        image->Draw(bitmap, x, y, area);
    return image != nullptr;
}

void DORUV_IMAGE_LIST::GrowTo(std::size_t count)
{
    for (std::size_t handle = slots.size(); handle < count; ++handle)
        freeHandles.push_back(static_cast<int>(handle));
    slots.resize(count);
}

bool DORUV_IMAGE_LIST::Replace(std::optional<DORUV_IMAGE> image)
{
    if (!image || !IsHandle(current))
        return false;
    slots[current] = std::move(image);
    return true;
}

}  // namespace Zuverida
