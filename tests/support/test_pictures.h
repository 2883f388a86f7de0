#pragma once

#include "engine/pictures/image_file.h"
#include "engine/pictures/picture_list.h"

#include <initializer_list>
#include <string>

namespace Zuverida {

/// A stored PNG of one colour inside a transparent border. It is not decoded yet.
inline Filer MakePictureFile(int width, int height, std::uint32_t colour, int border = 0)
{
    DORUV_IMAGE inside(width - 2 * border, height - 2 * border, PixelFormat::Bgra);
    inside.Fill(colour);
    DORUV_IMAGE picture(width, height, PixelFormat::Bgra);
    picture.CopyRect(inside, inside.Bounds(), border, border);

    Filer file;
    file.name = "picture.png";
    file.SetData(*EncodeImage(picture, ImageFileFormat::Png));
    return file;
}

/// A list that owns one decoded 4 x 4 frame for each colour.
inline CPictureListLib MakePictureList(std::initializer_list<std::uint32_t> colours)
{
    CPictureListLib list;
    for (const std::uint32_t colour : colours) {
        list.InsertFiler(std::make_unique<Filer>(MakePictureFile(4, 4, colour)));
        list.GetFiler()->DecodePicture();
    }
    return list;
}

/// The layout of a tree icon as the icon block stores it: a BMP file with the 40-byte information header, at the
/// block's depth, with the file and image sizes that follow from them. Answers what is wrong, or nothing.
inline std::string CheckTreeIcon(ByteView file, int width, int height, std::uint16_t bitsPerPixel)
{
    const auto number = [&](std::size_t at, std::size_t size) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size && at + i < file.size(); ++i)
            value |= static_cast<std::uint32_t>(file[at + i]) << (8 * i);
        return value;
    };
    const std::uint32_t imageSize = (static_cast<std::uint32_t>(width) * bitsPerPixel + 31) / 32 * 4 * height;
    const std::pair<const char*, std::pair<std::uint32_t, std::uint32_t>> fields[] = {
        {"signature", {number(0, 2), 0x4D42}},      {"file size", {number(2, 4), 54 + imageSize}},
        {"pixel offset", {number(10, 4), 54}},      {"header size", {number(14, 4), 40}},
        {"width", {number(18, 4), width}},          {"height", {number(22, 4), height}},
        {"depth", {number(28, 2), bitsPerPixel}},   {"compression", {number(30, 4), 0}},
        {"image size", {number(34, 4), imageSize}}, {"bytes", {file.size(), 54 + imageSize}}};
    std::string wrong;
    for (const auto& [name, values] : fields)
        if (values.first != values.second)
            wrong += std::string(name) + " " + std::to_string(values.first) + " ";
    return wrong;
}

}  // namespace Zuverida
