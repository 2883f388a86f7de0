#include "engine/graphics/atlas/atlas_packer.h"

#include <algorithm>
#include <set>

namespace Zuverida {
namespace {

/// Bounds the shrinking of one emitter, whatever step and starting scale the host chose.
constexpr int kMaxShrinkSteps = 1000;

enum class ImageKinds { Both, OwnPages, Others };

bool Shows(ImageKinds kinds, const ATLAS_IMAGE& image)
{
    return kinds == ImageKinds::Both || (kinds == ImageKinds::OwnPages) == image.NeedsOwnPage();
}

/// Finds the image to place next among those that it is shown.
struct NextImage {
    ATLAS_ENTRY* entry = nullptr;
    ATLAS_IMAGE* image = nullptr;
    bool sawWholeImage = false;

    /// An image that needs its own page comes first, unless a full-size image came before it: from then on only
    /// full-size images compete. Otherwise the tallest wins, and of equally tall ones that of the entry with more
    /// images. `kinds` says whether own-page images and the others are shown at all.
    void Consider(ATLAS_ENTRY& candidates, ImageKinds kinds = ImageKinds::Both)
    {
        for (ATLAS_IMAGE& candidate : candidates.images) {
            if (image && image->NeedsOwnPage())
                return;
            if (candidate.IsPlaced() || !Shows(kinds, candidate) ||
                (sawWholeImage && candidate.packing != PackingMode::Whole))
                continue;
            sawWholeImage = sawWholeImage || candidate.packing == PackingMode::Whole;
            if (!image || candidate.NeedsOwnPage() || candidate.height > image->height ||
                (candidate.height == image->height && candidates.images.size() > entry->images.size())) {
                entry = &candidates;
                image = &candidate;
            }
        }
    }
};

ATLAS_IMAGE* NextImageOf(ATLAS_ENTRY& entry, ImageKinds kinds = ImageKinds::Both)
{
    NextImage next;
    next.Consider(entry, kinds);
    return next.image;
}

void RescaleEntry(ATLAS_ENTRY& entry, float scale)
{
    for (ATLAS_IMAGE& image : entry.images)
        if (!image.NeedsOwnPage())
            image.Rescale(scale);
}

class Packer {
public:
    Packer(AtlasLayout& target, const AtlasSettings& chosen, float firstScale, AtlasChangeQueue& queue)
        : layout(target), settings(chosen), startingScale(firstScale), changes(queue)
    {
    }

    /// Gives one entry its turn. False when nothing is left to place.
    bool PackNextEntry()
    {
        NextImage next;
        for (ATLAS_ENTRY& entry : layout.entries)
            if (!entry.done)
                next.Consider(entry, KindsLeft(entry));
        if (!next.image)
            return false;

        // An entry that holds images of both kinds stays open until the other kind has had its turn. Each kind has
        // one turn: what does not fit then gets no page.
        ATLAS_ENTRY& entry = *next.entry;
        const int firstNewPage = layout.PageCount();
        if (next.image->NeedsOwnPage()) {
            PackOwnPages(entry);
        } else {
            PackTogether(entry, *next.image);
            packedTogether.insert(&entry);
        }
        entry.done = NextImageOf(entry, KindsLeft(entry)) == nullptr;

        for (int page = firstNewPage; page < layout.PageCount(); ++page)
            changes.QueueChange({.kind = AtlasChangeKind::Create, .page = page, .emitter = entry.emitter});
        if (entry.done)
            QueueLoads(entry);
        return true;
    }

private:
    ImageKinds KindsLeft(const ATLAS_ENTRY& entry) const
    {
        return packedTogether.contains(&entry) ? ImageKinds::OwnPages : ImageKinds::Both;
    }

    void PackOwnPages(ATLAS_ENTRY& entry)
    {
        for (ATLAS_IMAGE& image : entry.images) {
            if (!image.NeedsOwnPage() || image.IsPlaced() || PlaceAnywhere(image))
                continue;
            const auto ratio = [](int room, int size) {
                return static_cast<float>(room) / static_cast<float>(PowerOfTwoAtLeast(size));
            };
            // At this scale it fits the page that the failed attempt left behind.
            image.Rescale(
                std::min(ratio(settings.width, image.sourceWidth), ratio(settings.height, image.sourceHeight)));
            layout.pages.back().PlaceImage(image, layout.PageCount() - 1);
        }
    }

    /// Puts the entry's other images on one page, starting with the page that `first` goes to. When they fit at no
    /// scale, they stay without a page.
    void PackTogether(ATLAS_ENTRY& entry, ATLAS_IMAGE& first)
    {
        const std::vector<CTexture> before = layout.pages;
        const int newPage = layout.PageCount();
        int target = PlaceAnywhere(first) ? first.page : newPage;
        float scale = StartScale(first.packing, startingScale);

        for (int shrinkSteps = 0; !PlaceRestOn(target, entry);) {
            layout.pages = before;
            if (target < newPage) {
                ++target;
                RescaleEntry(entry, scale);
                continue;
            }
            const float smaller = scale - settings.scaleStep;
            const bool canShrink = smaller > 0.0f && smaller < scale && ++shrinkSteps <= kMaxShrinkSteps;
            if (canShrink)
                scale = smaller;
            RescaleEntry(entry, scale);
            if (!canShrink)
                return;
        }
    }

    /// Images that need a page of their own are left for their own turn, so that they never join the others.
    bool PlaceRestOn(int page, ATLAS_ENTRY& entry)
    {
        while (ATLAS_IMAGE* image = NextImageOf(entry, ImageKinds::Others)) {
            if (page == layout.PageCount())
                AddPageFor(*image);
            CTexture& target = layout.pages[page];
            if (!target.IsOpen() || !(target.ShareImage(*image) || target.PlaceImage(*image, page)))
                return false;
        }
        return true;
    }

    /// Shares an identical picture, else takes the first page with room, else a new page, which stays even when the
    /// image is too large for it.
    bool PlaceAnywhere(ATLAS_IMAGE& image)
    {
        for (const CTexture& page : layout.pages)
            if (page.Accepts(image) && page.ShareImage(image))
                return true;
        for (int index = 0; index < layout.PageCount(); ++index) {
            CTexture& page = layout.pages[index];
            if (page.IsOpen() && page.Accepts(image) && page.PlaceImage(image, index))
                return true;
        }
        AddPageFor(image);
        return layout.pages.back().PlaceImage(image, layout.PageCount() - 1);
    }

    void AddPageFor(const ATLAS_IMAGE& image)
    {
        layout.pages.emplace_back(settings.width, settings.height, settings.spacing, image.packing);
    }

    void QueueLoads(const ATLAS_ENTRY& entry)
    {
        for (const ATLAS_IMAGE& image : entry.images)
            if (image.IsPlaced() && !image.shared)
                changes.QueueChange({.kind = AtlasChangeKind::Load,
                                     .page = image.page,
                                     .emitter = entry.emitter,
                                     .rect = image.GetRect().ToPixels(),
                                     .file = image.fileName,
                                     .path = image.path,
                                     .data = image.data});
    }

    AtlasLayout& layout;
    const AtlasSettings& settings;
    float startingScale;
    AtlasChangeQueue& changes;
    std::set<const ATLAS_ENTRY*> packedTogether;
};

}  // namespace

float StartScale(PackingMode mode, float startingScale)
{
    constexpr float kTolerance = 0.01f;
    if (mode != PackingMode::OwnPage || !(startingScale < 1.0f - kTolerance))
        return startingScale;
    float scale = 1.0f;
    while (scale > kTolerance && !(startingScale > scale - kTolerance))
        scale /= 2.0f;
    return scale;
}

void PackImages(AtlasLayout& layout, const AtlasSettings& settings, float startingScale, AtlasChangeQueue& changes)
{
    AtlasSettings bounded = settings;
    bounded.width = std::clamp(settings.width, 1, kMaxAtlasExtent);
    bounded.height = settings.square ? bounded.width : std::clamp(settings.height, 1, kMaxAtlasExtent);
    bounded.spacing = std::clamp(settings.spacing, 0, kMaxAtlasExtent);

    for (CTexture& page : layout.pages)
        page.RebuildCorners();

    const int firstNewPage = layout.PageCount();
    Packer packer(layout, bounded, startingScale, changes);
    while (packer.PackNextEntry()) {
    }

    // Older pages keep the size that the host created them with.
    for (int index = firstNewPage; index < layout.PageCount(); ++index) {
        CTexture& page = layout.pages[index];
        page.FinishSize(settings.square);
        changes.SetPageSize(index, page.Width(), page.Height());
    }
}

float FillRatio(const AtlasLayout& layout)
{
    double covered = 0.0;
    double available = 0.0;
    for (const CTexture& page : layout.pages) {
        if (page.Stored())
            continue;
        available += static_cast<double>(page.Width()) * page.Height();
        for (const ATLAS_IMAGE* image : page.Images())
            covered += static_cast<double>(image->width) * image->height;
    }
    return available > 0.0 ? static_cast<float>(covered / available) : 0.0f;
}

}  // namespace Zuverida
