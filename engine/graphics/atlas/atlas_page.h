#pragma once

#include "engine/graphics/atlas/atlas_image.h"

#include <compare>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Zuverida {

/// A finished page that was exported beside an effect file.
struct StoredAtlas {
    std::int32_t fileIdentity = 0;
    std::string fileName;
    int width = 0;
    int height = 0;
    /// Its place among the static atlases that its file lists, as a host numbers them.
    int number = -1;
};

/// One atlas page: the images on it, and the corners at which another one may start.
/// It does not own the images. A copy points at the same ones, which is how a packing attempt is undone.
class CTexture {
public:
    /// An empty page for images of the given mode, which may grow up to the given size.
    CTexture(int maxWidth, int maxHeight, int margin, PackingMode mode);
    /// A page that stands for a stored atlas and takes no images.
    explicit CTexture(StoredAtlas atlas);

    /// The final size, once the page is finished.
    int Width() const { return width; }
    int Height() const { return height; }
    const std::optional<StoredAtlas>& Stored() const { return stored; }
    const std::vector<const ATLAS_IMAGE*>& Images() const { return images; }

    bool Accepts(const ATLAS_IMAGE& image) const { return !stored && image.packing >= packing; }
    /// Whether the page takes further images at all.
    bool IsOpen() const { return !stored && packing != PackingMode::OwnPage; }

    /// Lets the image use an identical picture on this page, if there is one.
    bool ShareImage(ATLAS_IMAGE& image) const;
    /// Puts the image at the first free corner, preferring one that does not enlarge the used area.
    /// `index` is the number of this page.
    bool PlaceImage(ATLAS_IMAGE& image, int index);
    /// The freed space becomes usable with the next RebuildCorners.
    void RemoveImage(const ATLAS_IMAGE& image);
    /// The same by place in Images(); nothing for a place outside. The last one releases the list's storage.
    void RemoveImage(int index);
    void ReplaceImage(const ATLAS_IMAGE& image, const ATLAS_IMAGE& replacement);
    void RebuildCorners();
    /// The place of the corner (x, y) among the corners, ordered by row and then by column, searching from `from` on
    /// (a negative `from` searches from the start); -1 when it is not a corner there.
    int FindCorner(int x, int y, int from) const;

    /// Shrinks the page to the powers of two that hold its images. Later images stay inside that size.
    void FinishSize(bool square);

private:
    /// Ordered by row, then by column.
    struct Corner {
        int y = 0;
        int x = 0;

        auto operator<=>(const Corner&) const = default;
    };

    std::optional<AtlasRect> FindPlace(int imageWidth, int imageHeight) const;
    void AddCornersAround(const AtlasRect& rect);

    int width = 0;
    int height = 0;
    int spacing = 0;
    int usedWidth = 0;
    int usedHeight = 0;
    PackingMode packing = PackingMode::Trimmed;
    std::optional<StoredAtlas> stored;
    std::set<Corner> corners{Corner{}};
    std::vector<const ATLAS_IMAGE*> images;
    bool changed = false;
};

/// The smallest power of two that is not below `size`.
int PowerOfTwoAtLeast(int size);

/// Where item `index` of `count` lies on a line from 0 to 1: index / (count - 1), and 1 from the last one on (and
/// for fewer than two items).
float AtlasPosition(int index, int count);

}  // namespace Zuverida
