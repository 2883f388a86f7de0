#include "engine/graphics/atlas/texture_list.h"

#include "engine/base/scoped_value.h"
#include "engine/graphics/atlas/atlas_frames.h"

#include <algorithm>
#include <set>

namespace Zuverida {
namespace {

struct Candidate {
    int slot = 0;
    std::optional<AtlasEmitterInfo> info;
};

// Candidates are dropped by moving the last one into their place. The order that results decides the packer's ties.

void DropAt(std::vector<Candidate>& candidates, std::size_t index)
{
    std::swap(candidates[index], candidates.back());
    candidates.pop_back();
}

template <class Test>
void DropIf(std::vector<Candidate>& candidates, Test test)
{
    for (std::size_t i = 0; i < candidates.size();) {
        if (test(candidates[i].info))
            DropAt(candidates, i);
        else
            ++i;
    }
}

void DropRepeats(std::vector<Candidate>& candidates)
{
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        for (std::size_t later = i + 1; later < candidates.size(); ++later) {
            if (candidates[i].info->HasSameContent(*candidates[later].info)) {
                DropAt(candidates, later);
                break;
            }
        }
    }
}

void RenumberAfterRemoval(int& page, int removed)
{
    if (page == removed)
        page = MATERIAL_FRAME::kNoPage;
    RenumberAtlasPage(page, removed);
}

/// The shared image that inherits the place of one that goes: the largest, so that it covers all the others.
ATLAS_IMAGE* FindHeir(std::list<ATLAS_ENTRY>& entries, const ATLAS_IMAGE& image)
{
    ATLAS_IMAGE* heir = nullptr;
    for (ATLAS_ENTRY& entry : entries)
        for (ATLAS_IMAGE& other : entry.images)
            if (other.shared && other.page == image.page && other.rect.Meets(image.rect) &&
                (!heir || other.rect == image.rect))
                heir = &other;
    return heir;
}

/// The frames that the images of an entry were collected from, in their order.
std::vector<MATERIAL_FRAME*> StoredFrames(std::span<const AtlasLayer> layers)
{
    std::vector<MATERIAL_FRAME*> frames;
    for (const AtlasLayer& layer : layers)
        for (MATERIAL_FRAME& frame : layer.frames.first(layer.storedCount))
            frames.push_back(&frame);
    return frames;
}

/// Leaves the frame's picture to another frame that shows the same one.
void ForgetPicture(MATERIAL_FRAME& frame)
{
    frame.data = {};
    frame.fileName.clear();
    frame.path.clear();
}

}  // namespace

void CTextureList::SetActive(bool on)
{
    active = on;
    changes.Clear();
}

float CTextureList::CreateAtlases(const AtlasSettings& settings)
{
    ForgetAtlasInfos();
    RemoveBuiltPages();
    const ScopedValue activated(active, true);
    return CreateAtlasesForEmitters(settings, emitters.TopLevelSlots());
}

float CTextureList::CreateAtlasesForEmitters(const AtlasSettings& settings, std::span<const int> slots)
{
    if (!active)
        return 0.0f;
    ForgetAtlasInfos();
    if (settings.width <= 0 || (settings.height <= 0 && !settings.square)) {
        ReleaseAll();
        return 0.0f;
    }

    const std::vector<int> unpacked = SelectUnpacked(slots);
    if (unpacked.empty())
        return 0.0f;
    for (const int slot : unpacked) {
        emitters.PrepareFrames(slot);
        layout.entries.push_back({.emitter = slot, .images = CollectImages(emitters.Layers(slot), startingScale)});
    }
    PackImages(layout, settings, startingScale, changes);
    WriteAllPlacements();
    return FillRatio(layout);
}

int CTextureList::FindOrAddStoredPage(const StoredAtlas& atlas, int slot)
{
    const auto found = std::ranges::find_if(layout.pages, [&](const CTexture& page) {
        return page.Stored() && page.Stored()->fileIdentity == atlas.fileIdentity &&
               page.Stored()->fileName == atlas.fileName;
    });
    const int page = static_cast<int>(found - layout.pages.begin());
    if (page == layout.PageCount()) {
        layout.pages.emplace_back(atlas);
        QueueChange({.kind = AtlasChangeKind::Create,
                     .page = page,
                     .emitter = slot,
                     .rect = {0, 0, atlas.width, atlas.height},
                     .file = atlas.fileName});
    }
    return page;
}

template <class Test>
std::optional<int> CTextureList::FindOtherEmitter(int slot, Test test) const
{
    for (const int other : emitters.TopLevelSlots()) {
        const std::optional<AtlasEmitterInfo> info = emitters.Describe(other);
        if (other != slot && info && test(*info))
            return other;
    }
    return std::nullopt;
}

void CTextureList::RemoveEmitterTextures(int slot, AtlasRemoval reason)
{
    const std::optional<AtlasEmitterInfo> info = emitters.Describe(slot);
    if (!info)
        return;
    if (info->hasStoredAtlases) {
        if (!FindOtherEmitter(slot, [&](const auto& other) { return other.fileIdentity == info->fileIdentity; }))
            RemoveStoredPages(info->fileIdentity, slot);
        return;
    }

    const auto entryOf = [this](int emitter) {
        return std::ranges::find(layout.entries, emitter, &ATLAS_ENTRY::emitter);
    };
    const EntryPosition entry = entryOf(slot);
    if (entry == layout.entries.end())
        return;
    const std::optional<int> twin =
        reason == AtlasRemoval::EmitterUnloaded
            ? FindOtherEmitter(slot, [&](const auto& other) { return other.HasSameContent(*info); })
            : std::nullopt;
    if (twin && entryOf(*twin) == layout.entries.end())
        entry->emitter = *twin;
    else
        RemoveEntry(entry);
}

bool CTextureList::RemoveEmittersTextures(std::span<const int> slots)
{
    if (!active)
        return false;
    bool found = false;
    for (const int slot : slots) {
        const std::optional<AtlasEmitterInfo> info = emitters.Describe(slot);
        found = info && info->isTopLevel;
        if (found)
            RemoveEmitterTextures(slot, AtlasRemoval::FileClosed);
    }
    return found;
}

void CTextureList::Clear()
{
    layout.pages.clear();
    layout.entries.clear();
    changes.Clear();
    ForgetAtlasInfos();
    ++revision;
}

int CTextureList::CountTextureSets()
{
    if (!layout.pages.empty())
        return layout.PageCount();

    std::set<std::vector<std::int32_t>> sequences;
    // Emitters that run the same definition show the very same frames, which are one sequence and no repeat.
    std::set<const MATERIAL_FRAME*> seen;
    for (const int slot : emitters.TopLevelSlots()) {
        for (const AtlasLayer& layer : emitters.Layers(slot)) {
            const std::span<MATERIAL_FRAME> stored = layer.frames.first(layer.storedCount);
            if (stored.empty() || layer.isShaderTexture || !seen.insert(stored.data()).second)
                continue;
            std::vector<std::int32_t> pictures;
            for (const MATERIAL_FRAME& frame : stored)
                pictures.push_back(frame.pictureId);
            if (sequences.insert(std::move(pictures)).second)
                continue;
            for (MATERIAL_FRAME& frame : stored)
                ForgetPicture(frame);
        }
    }
    return static_cast<int>(sequences.size());
}

void CTextureList::BuildAtlasInfos()
{
    if (describedRevision == revision)
        return;
    describedRevision = revision;
    infos.clear();
    const int count = CountTextureSets();
    for (int page = 0; page < count; ++page)
        infos.push_back(BuildAtlasInfo(page));
}

const ATLAS_INFO* CTextureList::GetAtlasInfo(int page)
{
    // Descriptions of an earlier layout may point at frames that are gone, so an inactive builder renews those too.
    if (active || (!infos.empty() && describedRevision != revision))
        BuildAtlasInfos();
    else if (infos.empty())
        CreateAtlases({});
    return page >= 0 && page < std::ssize(infos) ? &infos[page] : nullptr;
}

ATLAS_INFO CTextureList::BuildAtlasInfo(int page)
{
    if (page >= layout.PageCount())
        return {};
    ATLAS_INFO info{.width = layout.pages[page].Width(), .height = layout.pages[page].Height()};
    for (const ATLAS_ENTRY& entry : layout.entries) {
        if (!entry.done)
            continue;
        const std::vector<MATERIAL_FRAME*> frames = StoredFrames(emitters.Layers(entry.emitter));
        if (frames.size() != entry.images.size())
            continue;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const ATLAS_IMAGE& image = entry.images[i];
            if (image.page != page)
                continue;
            if (!image.shared)
                info.frames.push_back(frames[i]);
            else if (!active)
                ForgetPicture(*frames[i]);
        }
    }
    return info;
}

void CTextureList::ForgetAtlasInfos()
{
    infos.clear();
    describedRevision.reset();
}

std::vector<int> CTextureList::SelectUnpacked(std::span<const int> slots) const
{
    std::vector<Candidate> candidates;
    for (const int slot : slots)
        candidates.push_back({slot, emitters.Describe(slot)});
    std::vector<AtlasEmitterInfo> packed;
    for (const ATLAS_ENTRY& entry : layout.entries)
        if (std::optional<AtlasEmitterInfo> info = emitters.Describe(entry.emitter))
            packed.push_back(std::move(*info));

    // An emitter whose pictures left with their file would have the host load them by a bare name, and an open file's
    // emitter that shows the same picture would share that empty place.
    DropIf(candidates, [](const auto& info) {
        return !info || info->hasStoredAtlases || info->picturesReleased || !info->hasParticleTypes;
    });
    DropRepeats(candidates);
    DropIf(candidates, [&](const auto& info) {
        return std::ranges::any_of(packed, [&](const AtlasEmitterInfo& other) { return other.HasSameContent(*info); });
    });

    std::vector<int> unpacked;
    for (const Candidate& candidate : candidates)
        if (candidate.info->isTopLevel && std::ranges::find(unpacked, candidate.slot) == unpacked.end())
            unpacked.push_back(candidate.slot);
    return unpacked;
}

void CTextureList::WriteAllPlacements()
{
    for (const ATLAS_ENTRY& entry : layout.entries)
        WritePlacements(entry.images, layout.pages, emitters.Layers(entry.emitter));
    ++revision;
}

void CTextureList::RemoveBuiltPages()
{
    for (int page = 0; page < layout.PageCount();) {
        if (layout.pages[page].Stored())
            ++page;
        else
            RemoveAtlas(page, 0);
    }
    layout.entries.clear();
}

void CTextureList::ReleaseAll()
{
    RemoveBuiltPages();
    layout.pages.clear();
    for (const int slot : emitters.TopLevelSlots())
        emitters.PrepareFrames(slot);
    ++revision;
}

void CTextureList::RemoveStoredPages(std::int32_t fileIdentity, int slot)
{
    for (int page = layout.PageCount() - 1; page >= 0; --page) {
        const std::optional<StoredAtlas>& stored = layout.pages[page].Stored();
        if (stored && stored->fileIdentity == fileIdentity)
            RemoveAtlas(page, slot);
    }
}

void CTextureList::RemoveEntry(EntryPosition position)
{
    // Moving the entry leaves its images where the pages point.
    const ATLAS_ENTRY entry = std::move(*position);
    layout.entries.erase(position);

    for (const ATLAS_IMAGE& image : entry.images)
        if (image.IsPlaced() && !image.shared)
            RemoveImage(image, entry.emitter);
    for (int page = layout.PageCount() - 1; page >= 0; --page)
        if (!layout.pages[page].Stored() && layout.pages[page].Images().empty())
            RemoveAtlas(page, entry.emitter);

    for (const AtlasLayer& layer : emitters.Layers(entry.emitter))
        for (MATERIAL_FRAME& frame : layer.frames)
            frame.page = MATERIAL_FRAME::kNoPage;
    // Another entry may stand for those very frames.
    WriteAllPlacements();
}

void CTextureList::RemoveImage(const ATLAS_IMAGE& image, int slot)
{
    CTexture& page = layout.pages[image.page];
    if (ATLAS_IMAGE* heir = FindHeir(layout.entries, image)) {
        heir->shared = false;
        page.ReplaceImage(image, *heir);
        return;
    }
    page.RemoveImage(image);
    const PixelRect drawn = image.GetRect().ToPixels();
    if (!changes.CancelLoad(image.page, drawn))
        QueueChange({.kind = AtlasChangeKind::Clean, .page = image.page, .emitter = slot, .rect = drawn});
}

void CTextureList::RemoveAtlas(int page, int slot)
{
    const std::optional<StoredAtlas>& stored = layout.pages[page].Stored();
    QueueChange(
        {.kind = AtlasChangeKind::Delete, .page = page, .emitter = slot, .storedAtlas = stored ? stored->number : -1});
    layout.pages.erase(layout.pages.begin() + page);

    for (ATLAS_ENTRY& entry : layout.entries)
        for (ATLAS_IMAGE& image : entry.images)
            RenumberAfterRemoval(image.page, page);

    // Emitters that run the same definition share their frames, which must move only once.
    std::set<const MATERIAL_FRAME*> renumbered;
    for (const int emitter : emitters.TopLevelSlots())
        for (const AtlasLayer& layer : emitters.Layers(emitter))
            if (renumbered.insert(layer.frames.data()).second)
                for (MATERIAL_FRAME& frame : layer.frames)
                    RenumberAfterRemoval(frame.page, page);
    removedPages.push_back(page);
    ++revision;
}

void CTextureList::QueueChange(AtlasChange change)
{
    if (active)
        changes.QueueChange(std::move(change));
}

}  // namespace Zuverida
