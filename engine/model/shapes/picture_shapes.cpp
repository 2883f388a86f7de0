#include "engine/model/shapes/picture_shapes.h"

#include "engine/base/archive.h"
#include "engine/base/colour.h"
#include "engine/model/shapes/packed_block.h"
#include "engine/model/shapes/source_provider.h"
#include "engine/pictures/image_file.h"

#include <algorithm>

namespace Zuverida {

namespace {

constexpr std::size_t kColourSize = 3;
constexpr int kFormWithPackedColours = 2;
constexpr int kFormWithPlacement = 3;
/// Far beyond any picture, and small enough to add to a pixel's position.
constexpr int kMaxPlacement = 1 << 24;

void AppendColour(Bytes& colours, std::uint32_t colour)
{
    for (const int channel : {GetColorRed(colour), GetColorGreen(colour), GetColorBlue(colour)})
        colours.push_back(static_cast<std::uint8_t>(channel));
}

/// Calls `visit` for every pixel in column order.
template <typename Visit>
void ForEachPixel(int width, int height, Visit visit)
{
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            visit(PixelPosition{x, y});
    }
}

std::optional<Filer> StoreAsPng(const DORUV_IMAGE& image)
{
    std::optional<Bytes> bytes = EncodeImage(image, ImageFileFormat::Png);
    if (!bytes)
        return std::nullopt;
    Filer file;
    file.name = "image.png";
    file.SetData(std::move(*bytes));
    return file;
}

}  // namespace

void CEmiterTypeImageLib::SetProbability(bool on)
{
    SetSwitch(probability, on);
}

void CEmiterTypeImageLib::SetTint(bool on)
{
    SetSwitch(useColours, on);
}

void CEmiterTypeImageLib::SetSwitch(bool& flag, bool on)
{
    if (flag == on)
        return;
    flag = on;
    if (picture.HasData()) {
        FreePixels();
        PrepareSource();
    }
}

bool CEmiterTypeImageLib::SetPicture(Filer file)
{
    if (!file.DecodePicture(Filer::kKeepAll, true))
        return false;
    picture = std::move(file);
    pictureWidth = picture.fullWidth;
    pictureHeight = picture.fullHeight;
    offsetX = picture.keptX;
    offsetY = picture.keptY;
    FreePixels();
    PrepareSource();
    return true;
}

bool CEmiterTypeImageLib::SetPicture(const DORUV_IMAGE& image)
{
    const std::optional<Filer> file = StoreAsPng(image);
    return file && SetPicture(*file);
}

void CEmiterTypeImageLib::SetPixels(const DORUV_IMAGE& image)
{
    pictureWidth = pictureHeight = offsetX = offsetY = 0;
    BuildPixels(image);
}

void CEmiterTypeImageLib::ClearPicture()
{
    picture = {};
    SetPixels({});
}

void CEmiterTypeImageLib::FreePixels()
{
    levelMap.reset();
    colours.reset();
}

void CEmiterTypeImageLib::PrepareSource(const ShapeSourceProvider* provider)
{
    if (!levelMap && picture.HasData())
        BuildPixels(picture.LoadPicture().value_or(DORUV_IMAGE()));
    else if (levelMap && !picture.HasData() && provider)
        RestorePicture();
}

void CEmiterTypeImageLib::BuildPixels(const DORUV_IMAGE& image)
{
    FreePixels();
    if (image.IsEmpty())
        return;

    Bytes levels, pixelColours;
    ForEachPixel(image.Width(), image.Height(), [&](PixelPosition pixel) {
        const std::uint32_t colour = SwapRedAndBlue(image.GetPixel(pixel.x, pixel.y));
        const int brightness = std::max({GetColorRed(colour), GetColorGreen(colour), GetColorBlue(colour)});
        levels.push_back(EmiterImageSupportLib::LevelOf(brightness, probability));
        if (useColours)
            AppendColour(pixelColours, colour);
    });
    levelMap = std::make_shared<const EmiterImageSupportLib>(image.Width(), image.Height(), std::move(levels));
    colours = ShareBytes(std::move(pixelColours));
}

DORUV_IMAGE CEmiterTypeImageLib::PaintPixels() const
{
    if (!levelMap)
        return {};
    DORUV_IMAGE image(levelMap->GetWidth(), levelMap->GetHeight(), PixelFormat::Bgr);
    ForEachPixel(image.Width(), image.Height(),
                 [&](PixelPosition pixel) { image.SetPixel(pixel.x, pixel.y, SwapRedAndBlue(GetShownColour(pixel))); });
    return image;
}

void CEmiterTypeImageLib::RestorePicture()
{
    if (const std::optional<Filer> file = StoreAsPng(PaintPixels()))
        picture = *file;
}

VECTOR2 CEmiterTypeImageLib::GetFullSize() const
{
    if (pictureWidth != 0 || !levelMap)
        return {static_cast<float>(pictureWidth), static_cast<float>(pictureHeight)};
    return {static_cast<float>(levelMap->GetWidth()), static_cast<float>(levelMap->GetHeight())};
}

std::optional<std::uint32_t> CEmiterTypeImageLib::GetPixelColour(PixelPosition pixel) const
{
    if (!useColours || !colours)
        return std::nullopt;
    const std::uint8_t* channels = &(*colours)[levelMap->IndexOf(pixel) * kColourSize];
    return MakeColor(channels[0], channels[1], channels[2]);
}

std::uint32_t CEmiterTypeImageLib::GetShownColour(PixelPosition pixel) const
{
    const std::uint32_t grey = EmiterImageSupportLib::kSilent - levelMap->GetLevel(pixel);
    return GetPixelColour(pixel).value_or(MakeColor(grey, grey, grey));
}

void CEmiterTypeImageLib::SerializeSettings(Archive& archive, int form)
{
    SerializeSwitches(archive);
    if (form >= kFormWithPlacement) {
        for (int* field : {&pictureWidth, &pictureHeight, &offsetX, &offsetY})
            archive.TransferClamped(*field, -kMaxPlacement, kMaxPlacement);
    }
    if (archive.context.light)
        return;

    SerializePictureFile(archive);
    if (archive.IsLoading())
        FreePixels();
    if (form == 0 || SharePixels(archive) || !SerializeLevelMap(archive) || !useColours)
        return;
    if (archive.IsLoading())
        ReadColours(archive, form);
    else
        WriteColours(archive);
}

void CEmiterTypeImageLib::SerializeSwitches(Archive& archive)
{
    const bool newProbability = archive.Exchange(probability);
    const bool newUseColours = archive.Exchange(useColours);
    // A light record leaves the picture in place, so its pixels must follow the switches.
    if (archive.context.light) {
        SetProbability(newProbability);
        SetTint(newUseColours);
    }
    probability = newProbability;
    useColours = newUseColours;
}

void CEmiterTypeImageLib::SerializePictureFile(Archive& archive)
{
    if (archive.IsLoading() || archive.context.writeSourceFiles) {
        archive.Transfer(picture);
        return;
    }
    Filer nameOnly;
    nameOnly.name = picture.name;
    archive.Transfer(nameOnly);
}

bool CEmiterTypeImageLib::SharePixels(Archive& archive)
{
    if (!archive.context.sharedBlocks || archive.context.light)
        return false;
    archive.TransferReference(levelMap);
    archive.TransferReference(colours);
    return true;
}

bool CEmiterTypeImageLib::SerializeLevelMap(Archive& archive)
{
    if (archive.IsLoading()) {
        if (!archive.Read<bool>())
            return false;
        EmiterImageSupportLib map = EmiterImageSupportLib::Read(archive);
        if (!map.IsEmpty())
            levelMap = std::make_shared<const EmiterImageSupportLib>(std::move(map));
        return levelMap != nullptr;
    }

    const bool wanted = archive.context.writeLevelData && !archive.context.light;
    if (wanted)
        PrepareSource();
    const bool present = archive.Exchange(wanted && levelMap);
    if (present)
        levelMap->Write(archive);
    return present;
}

void CEmiterTypeImageLib::ReadColours(Archive& archive, int form)
{
    const std::size_t count = levelMap->GetPixelCount();
    if (form >= kFormWithPackedColours) {
        colours = ShareBytes(ReadPackedBlock(archive, count * kColourSize));
        return;
    }
    std::vector<std::uint32_t> words;
    archive.TransferElements(words, static_cast<std::int64_t>(count));
    Bytes channels;
    for (const std::uint32_t word : words)
        AppendColour(channels, word);
    colours = ShareBytes(std::move(channels));
}

void CEmiterTypeImageLib::WriteColours(Archive& archive) const
{
    Bytes channels;
    ForEachPixel(levelMap->GetWidth(), levelMap->GetHeight(),
                 [&](PixelPosition pixel) { AppendColour(channels, GetShownColour(pixel)); });
    WritePackedBlock(archive, channels);
}

void CEmiterTypeFontLib::PrepareSource(const ShapeSourceProvider* provider)
{
    if (!GetLevelMap() && provider && !text.empty() && !fontFace.empty())
        SetPixels(provider->RenderText(*this));
}

void CEmiterTypeFontLib::SerializeSettings(Archive& archive, int form)
{
    SerializeSwitches(archive);
    SerializePictureFile(archive);
    archive.Transfer(showsFontSettings, text, fontFace, fontSize, bold, italic);
    if (archive.IsLoading())
        FreePixels();
    if (form != 0 && !SharePixels(archive))
        SerializeLevelMap(archive);
}

}  // namespace Zuverida
