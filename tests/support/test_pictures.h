#pragma once

#include "engine/pictures/image_file.h"
#include "engine/pictures/picture_list.h"

#include <initializer_list>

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

}  // namespace Zuverida
