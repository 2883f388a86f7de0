#pragma once

#include "engine/pictures/image_file.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Zuverida {

/// Gives the text of a language key.
using TextLookup = std::function<std::string(std::string_view key)>;

enum class MediaKind {
    Picture,
    Video,
    Model,
};

/// A type of file that the editor accepts.
struct IMAGE_FORMAT {
    std::string_view key;                      ///< Language key of the type's name.
    std::vector<std::string_view> extensions;  ///< Lower case, without the dot.
    MediaKind kind = MediaKind::Picture;
    bool alpha = false;                         ///< Whether it can carry an alpha channel.
    std::optional<ImageFileFormat> fileFormat;  ///< Set for the types that we write.
};

/// The types that a file dialog offers.
enum class FileFilter {
    Pictures,
    PicturesAndVideo,
    Models,
    PicturesAndModels,
    Everything,
};

/// The table of picture, video and model file types. Extensions are given without the dot, in any case.
namespace ImageFormatTable {

std::span<const IMAGE_FORMAT> Rows();
/// Null for an extension that we do not know.
const IMAGE_FORMAT* Find(std::string_view extension);

bool IsPicture(std::string_view extension);
bool IsVideo(std::string_view extension);
bool IsModel(std::string_view extension);

/// The one filter item that matches all chosen types: "caption|*.a;*.b|".
std::string BuildAllSupportedFilter(FileFilter filter, const TextLookup& text);
/// One "caption (*.a,*.b)|*.a;*.b|" item for each chosen type, and a closing '|'.
std::string BuildFilter(bool withAllSupported, FileFilter filter, const TextLookup& text);

}  // namespace ImageFormatTable

/// Whether the extension is the usual one of a format that we write: "jpg" is, "jpeg" is not.
bool IsSavablePictureExtension(std::string_view extension);

/// The texts of the video field-order choices. A choice's index is the stored field order.
class CVideoField {
public:
    static constexpr int kChoiceCount = 3;

    explicit CVideoField(const TextLookup& text);

    const std::string& GetTitle() const { return title; }
    /// Empty for an index that is no choice.
    std::string GetText(int index) const;

private:
    std::string title;
    std::vector<std::string> choices;
};

}  // namespace Zuverida
