#pragma once

#include "engine/base/bytes.h"
#include "engine/base/math.h"
#include "engine/tracks/picture_data.h"

#include <string>

namespace Zuverida {

class CTrackMaterial;
class Filer;
struct ATLAS_PLACEMENT;

/// How a picture may lie on an atlas page. A page accepts the modes from its own upward.
enum class PackingMode {
    OwnPage,  ///< Alone, so that its texture coordinates may leave the picture.
    Whole,    ///< At its full size, even where it was trimmed.
    Trimmed,  ///< Only the part that holds pixels.
};

/// Texture coordinates. A mirrored picture runs from right to left, or from bottom to top.
struct TextureRect {
    float left = 0, top = 0, right = 1, bottom = 1;

    bool operator==(const TextureRect&) const = default;
};

/// One picture of a layer as a particle type shows it: what it is, how its quad is cut and where it lies in the atlas.
/// A CMaterialLink owns these and fills them; the atlas packer fills in the placement.
struct MATERIAL_FRAME {
    static constexpr int kNoPage = -1;

    // Geometry, in pixels of the picture. Sizes are at least 1.

    int fullWidth = 1, fullHeight = 1;
    /// The part of the full picture that a quad covers.
    int offsetX = 0, offsetY = 0;
    int drawnWidth = 1, drawnHeight = 1;
    /// The point that the particle turns about, from the picture's centre.
    VECTOR2 pivot;
    /// 1 / the full size; negative along an axis that is mirrored.
    VECTOR2 texel{1, 1};

    // Placement.

    TextureRect rect;
    int page = kNoPage;
    /// The size on the page; until it is placed, the size of the stored pixels.
    int width = 1, height = 1;
    int pageWidth = 0, pageHeight = 0;
    float scale = 1;
    PackingMode packing = PackingMode::Whole;

    // Source.

    const CTrackMaterial* layer = nullptr;  ///< Null for a shader's texture.
    std::int32_t pictureId = 0;             ///< Equal for equal pictures.
    /// Where the stored pixels lie in the full picture. Unlike the drawn part, this never changes.
    int keptX = 0, keptY = 0, keptWidth = 1, keptHeight = 1;
    SharedBytes data;  ///< The picture file; null when the host is to load it by name.
    std::string fileName;
    std::string path;

    /// Takes the source and the geometry of a stored picture. Wild sizes are clamped.
    void SetPicture(const Filer& picture);
    /// Takes the place that an export gave the picture on a page of the given size.
    void SetPlacement(const ATLAS_PLACEMENT& placement, int atlasWidth, int atlasHeight);
    /// Sets `packing`. A frame that an export placed also gets the quad and the scale that go with it.
    void SetPacking(PackingMode mode);
    /// Makes the quad cover the full picture, trimmed borders included.
    void ResetToFullPicture();
    void Mirror(bool horizontally, bool vertically);
    /// Texels that the frame takes on its page.
    double GetArea() const { return static_cast<double>(width) * height; }
};

/// The texture of a shader's sampler variable.
struct SHADER_TEXTURE_FRAME : MATERIAL_FRAME {
    std::int32_t valueId = 0;
    TextureAddress addressU = TextureAddress::Wrap;
    TextureAddress addressV = TextureAddress::Wrap;
};

/// Follows the removal of an atlas page: the pages behind it move down by one.
inline void RenumberAtlasPage(int& page, int removedPage)
{
    if (page > removedPage)
        --page;
}

}  // namespace Zuverida
