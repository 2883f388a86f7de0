#include "engine/pictures/filer.h"

#include "engine/base/archive.h"
#include "engine/base/file_io.h"
#include "engine/base/file_names.h"
#include "engine/pictures/image_file.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace Zuverida {
namespace {

constexpr std::uint32_t kFilerMarker = 0x95746712;
constexpr std::uint32_t kFilerVersion = 5;
/// What pictures were trimmed with before the threshold was stored.
constexpr int kFormerThreshold = 18;
constexpr std::uint32_t kDarkThreshold = 31;

std::uint32_t AlphaOf(std::uint32_t pixel)
{
    return pixel >> 24;
}

std::uint32_t BrightnessOf(std::uint32_t pixel)
{
    return std::max({pixel & 0xFF, pixel >> 8 & 0xFF, pixel >> 16 & 0xFF});
}

/// The smallest rectangle around the pixels that measure above the threshold; the whole picture when none does.
PixelRect ContentBounds(const DORUV_IMAGE& picture, std::uint32_t (*measure)(std::uint32_t), std::uint32_t threshold)
{
    int left = picture.Width();
    int top = picture.Height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (measure(picture.GetPixel(x, y)) > threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    return right < 0 ? picture.Bounds() : PixelRect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

void Filer::Clear()
{
    name.clear();
    textureName.clear();
    sourcePath.clear();
    extractedPath.clear();
    data = nullptr;
    ForgetGeometry();
    trimState = TrimState::Whole;
}

void Filer::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        Clear();
    archive.Transfer(name);
    archive.Exchange(std::string());  // The path of a temporary copy, which means nothing to another process.

    // The oldest records have their size where the marker is.
    const std::uint32_t markerOrSize = archive.Exchange(kFilerMarker);
    auto size = static_cast<std::int32_t>(markerOrSize);
    std::uint32_t version = 0;
    if (markerOrSize == kFilerMarker) {
        version = archive.Exchange(kFilerVersion);
        archive.Transfer(textureName);
        if (version > 0)
            archive.Transfer(sourcePath, exportPath);
        size = archive.Exchange(static_cast<std::int32_t>(Data().size()));
    } else {
        textureName = name;
    }
    if (version == 0)
        exportPath.clear();

    archive.TransferShared(data, size);
    SerializePictureFields(archive, version);
    archive.Transfer(signature);
}

void Filer::SerializePictureFields(Archive& archive, std::uint32_t version)
{
    if (version > 1)
        archive.Transfer(fullWidth, fullHeight, keptX, keptY, keptWidth, keptHeight);

    if (version > 2)
        archive.Transfer(trimThreshold);
    else
        trimThreshold = IsPicture() ? kFormerThreshold : kNotSet;

    if (version > 3)
        archive.TransferEnum(trimState, TrimState::Last);
    else
        trimState = IsPicture() && IsKeptWhole() ? TrimState::Whole : TrimState::Trimmed;

    if (version > 4)
        archive.TransferEnum(transparency, Transparency::Last);
    else
        transparency = Transparency::Unknown;
}

void Filer::SetData(Bytes bytes)
{
    signature = FRAME_COUNTS::Compute(bytes);
    data = ShareBytes(std::move(bytes));
}

void Filer::SetData(std::size_t length, const std::uint8_t* bytes)
{
    Clear();
    signature.Clear();
    if (length > 0)
        SetData(Bytes(bytes, bytes + length));
}

void Filer::MoveTo(Filer& target)
{
    if (&target == this)
        return;
    target = *this;
    data = nullptr;
    signature.Clear();
    name.clear();
    textureName.clear();
    sourcePath.clear();
    exportPath.clear();
    extractedPath.clear();
    ForgetGeometry();
    trimState = TrimState::Whole;
}

bool Filer::HasSameContent(const Filer& other) const
{
    return signature == other.signature && (!data || !other.data || data == other.data || *data == *other.data);
}

bool Filer::LoadFromFile(const std::string& path, Reload replaces)
{
    if (replaces == Reload::Everything) {
        Clear();
    } else {
        // What decoding found out belongs to the old bytes.
        data = nullptr;
        ForgetGeometry();
        if (trimState != TrimState::Excluded)
            trimState = TrimState::Whole;
        transparency = Transparency::Unknown;
    }
    // Otherwise a file that could not be read would still compare equal to what it held before.
    signature.Clear();
    std::optional<Bytes> bytes = ReadFile(path);
    if (!bytes)
        return false;

    std::error_code error;
    const std::filesystem::path fullPath = std::filesystem::absolute(path, error);
    sourcePath = error ? path : fullPath.string();
    if (bytes->empty() || bytes->size() > std::size_t{std::numeric_limits<std::int32_t>::max()})
        return false;
    name = GetFileName(path);
    SetData(std::move(*bytes));
    return true;
}

bool Filer::SaveToFolder(const std::string& folder)
{
    const std::optional<std::string> fileName = GetSafeFileName(name);
    if (!fileName)
        return false;
    std::string path = (std::filesystem::path(folder) / *fileName).string();
    if (WriteFileSafely(path, Data()))
        return false;
    extractedPath = std::move(path);
    return true;
}

std::optional<DORUV_IMAGE> Filer::LoadPicture() const
{
    return DecodeImage(Data());
}

std::optional<DORUV_IMAGE> Filer::LoadFullPicture() const
{
    std::optional<DORUV_IMAGE> part = LoadPicture();
    if (!part || !IsPicture() || IsKeptWhole())
        return part;
    if (!IsAcceptableImageSize(fullWidth, fullHeight))
        return std::nullopt;
    DORUV_IMAGE full(fullWidth, fullHeight, part->Format());
    full.CopyRect(*part, part->Bounds(), keptX, keptY);
    return full;
}

bool Filer::DecodePicture(int threshold, bool byBrightness)
{
    trimState = TrimState::Whole;
    const std::optional<DORUV_IMAGE> picture = LoadPicture();
    if (!picture)
        return false;

    const auto alphaThreshold = static_cast<std::uint8_t>(threshold);
    const bool byAlpha = !byBrightness && picture->Format() == PixelFormat::Bgra;
    trimThreshold = byAlpha ? alphaThreshold : kNotSet;
    transparency = picture->HasTransparency() ? Transparency::Transparent : Transparency::Opaque;
    fullWidth = picture->Width();
    fullHeight = picture->Height();
    SetKept(picture->Bounds());
    if (!byAlpha && !byBrightness)
        return true;

    const PixelRect content = byAlpha ? ContentBounds(*picture, AlphaOf, alphaThreshold)
                                      : ContentBounds(*picture, BrightnessOf, kDarkThreshold);
    if (content != picture->Bounds() && StorePicture(picture->Cropped(content))) {
        SetKept(content);
        trimState = TrimState::Trimmed;
    }
    return true;
}

void Filer::Retrim(int threshold)
{
    const int wanted = static_cast<std::uint8_t>(threshold);
    if (trimState != TrimState::Excluded && (!IsPicture() || (trimThreshold < wanted && RestoreFullPicture())))
        DecodePicture(wanted);
}

int Filer::GetPictureFormat() const
{
    return trimState == TrimState::Trimmed && trimThreshold >= 0 ? std::min(trimThreshold, kKeepAll) : kKeepAll;
}

bool Filer::RestoreFullPicture()
{
    if (!IsPicture())
        return false;
    // A picture that lost nothing keeps its bytes: writing a JPEG again would cost quality.
    if (!IsKeptWhole()) {
        const std::optional<DORUV_IMAGE> full = LoadFullPicture();
        if (!full || !StorePicture(*full))
            return false;
    }
    ForgetGeometry();
    return true;
}

void Filer::SetKept(PixelRect kept)
{
    keptX = kept.x;
    keptY = kept.y;
    keptWidth = kept.width;
    keptHeight = kept.height;
}

void Filer::ForgetGeometry()
{
    fullWidth = fullHeight = trimThreshold = kNotSet;
    SetKept({kNotSet, kNotSet, kNotSet, kNotSet});
}

bool Filer::StorePicture(const DORUV_IMAGE& picture)
{
    const std::optional<ImageFileFormat> format = ImageFileFormatOf(name);
    std::optional<Bytes> file = format ? EncodeImage(picture, *format) : std::nullopt;
    if (!file)
        return false;
    SetData(std::move(*file));
    return true;
}

}  // namespace Zuverida
