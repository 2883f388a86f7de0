#include "engine/pictures/file_types.h"

#include "engine/base/text.h"

#include <algorithm>

namespace Zuverida {
namespace {

bool IsOfKind(std::string_view extension, MediaKind kind)
{
    const IMAGE_FORMAT* type = ImageFormatTable::Find(extension);
    return type && type->kind == kind;
}

bool Offers(FileFilter filter, MediaKind kind)
{
    switch (filter) {
    case FileFilter::Pictures:
        return kind == MediaKind::Picture;
    case FileFilter::PicturesAndVideo:
        return kind != MediaKind::Model;
    case FileFilter::Models:
        return kind == MediaKind::Model;
    case FileFilter::PicturesAndModels:
        return kind != MediaKind::Video;
    case FileFilter::Everything:
        break;
    }
    return true;
}

std::string JoinPatterns(std::span<const std::string_view> extensions, char separator)
{
    std::string patterns;
    for (const std::string_view extension : extensions) {
        if (!patterns.empty())
            patterns += separator;
        patterns.append("*.").append(extension);
    }
    return patterns;
}

}  // namespace

namespace ImageFormatTable {

std::span<const IMAGE_FORMAT> Rows()
{
    using enum MediaKind;
    static const IMAGE_FORMAT rows[] = {
        {"avi ext", {"avi"}, Video, true, std::nullopt},
        {"tga ext", {"tga"}, Picture, true, ImageFileFormat::Tga},
        {"png ext", {"png"}, Picture, true, ImageFileFormat::Png},
        {"bmp ext", {"bmp"}, Picture, true, ImageFileFormat::Bmp},
        {"jpg ext", {"jpg", "jpe", "jpeg"}, Picture, false, ImageFileFormat::Jpeg},
        {"dds ext", {"dds"}, Picture, true, ImageFileFormat::Dds},
        {"3ds ext", {"3ds"}, Model, false, std::nullopt},
        {"fbx ext", {"fbx"}, Model, false, std::nullopt},
        {"collada ext", {"dae"}, Model, false, std::nullopt},
        {"dfx ext", {"dfx", "dxf"}, Model, false, std::nullopt},
        {"obj ext", {"obj"}, Model, false, std::nullopt},
    };
    return rows;
}

const IMAGE_FORMAT* Find(std::string_view extension)
{
    const std::string wanted = ToLowerAscii(extension);
    for (const IMAGE_FORMAT& type : Rows())
        if (std::ranges::find(type.extensions, wanted) != type.extensions.end())
            return &type;
    return nullptr;
}

bool IsPicture(std::string_view extension)
{
    return IsOfKind(extension, MediaKind::Picture);
}

bool IsVideo(std::string_view extension)
{
    return IsOfKind(extension, MediaKind::Video);
}

bool IsModel(std::string_view extension)
{
    return IsOfKind(extension, MediaKind::Model);
}

std::string BuildAllSupportedFilter(FileFilter filter, const TextLookup& text)
{
    std::vector<std::string_view> extensions;
    for (const IMAGE_FORMAT& type : Rows())
        if (Offers(filter, type.kind))
            extensions.insert(extensions.end(), type.extensions.begin(), type.extensions.end());
    return text("all ext") + '|' + JoinPatterns(extensions, ';') + '|';
}

std::string BuildFilter(bool withAllSupported, FileFilter filter, const TextLookup& text)
{
    std::string items = withAllSupported ? BuildAllSupportedFilter(filter, text) : std::string();
    for (const IMAGE_FORMAT& type : Rows())
        if (Offers(filter, type.kind))
            items += text(type.key) + " (" + JoinPatterns(type.extensions, ',') + ")|" +
                     JoinPatterns(type.extensions, ';') + '|';
    return items + '|';
}

}  // namespace ImageFormatTable

bool IsSavablePictureExtension(std::string_view extension)
{
    const IMAGE_FORMAT* type = ImageFormatTable::Find(extension);
    return type && type->fileFormat && type->extensions.front() == ToLowerAscii(extension);
}

CVideoField::CVideoField(const TextLookup& text) : title(text("VideoFieldTitle"))
{
    for (int i = 0; i < kChoiceCount; ++i)
        choices.push_back(text("VideoField" + std::to_string(i)));
}

std::string CVideoField::GetText(int index) const
{
    return index >= 0 && index < kChoiceCount ? choices[index] : std::string();
}

}  // namespace Zuverida
