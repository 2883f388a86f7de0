#pragma once

#include "engine/graphics/atlas/atlas_changes.h"
#include "engine/graphics/atlas/atlas_page.h"

#include <list>
#include <vector>

namespace Zuverida {

/// How pictures are laid out.
struct AtlasSettings {
    /// The largest size of a new page.
    int width = 0;
    int height = 0;
    /// Free pixels between pictures.
    int spacing = 0;
    /// How much the scale is lowered each time an emitter's pictures do not fit an empty page.
    float scaleStep = 0.1f;
    /// Pages get equal sides, and `height` is ignored.
    bool square = false;
};

/// The pages and what lies on them. Pages point into the entries, so a layout is not copied.
struct AtlasLayout {
    AtlasLayout() = default;
    AtlasLayout(const AtlasLayout&) = delete;
    AtlasLayout& operator=(const AtlasLayout&) = delete;

    int PageCount() const { return static_cast<int>(pages.size()); }

    std::vector<CTexture> pages;
    std::list<ATLAS_ENTRY> entries;
};

/// The scale that images of a mode start at. A picture with a page of its own is only ever halved, so that a
/// power-of-two size stays one.
float StartScale(PackingMode mode, float startingScale);

/// Places the images of all entries that are not done, finishes the new pages and queues what the host must do.
///
/// A greedy packer, tallest image first. The images of an emitter stay on one page: when they do not fit, the attempt
/// is undone and repeated on the next page, and on an empty page at a smaller scale. The order of its choices decides
/// coordinates that are stored in exported files.
void PackImages(AtlasLayout& layout, const AtlasSettings& settings, float startingScale, AtlasChangeQueue& changes);

/// The share of the built pages' area that pictures cover; 0 without such pages.
float FillRatio(const AtlasLayout& layout);

}  // namespace Zuverida
