#pragma once

#include "engine/graphics/atlas/atlas_emitters.h"
#include "engine/graphics/atlas/atlas_packer.h"

#include <span>
#include <utility>

namespace Zuverida {

/// What one page shows: its final size and the frames drawn on it, for a host that draws a page from its frames.
struct ATLAS_INFO {
    int width = 0;
    int height = 0;
    /// Frames that share the place of an identical picture are not listed.
    std::vector<MATERIAL_FRAME*> frames;
};

/// Why an emitter's pictures leave the atlases.
enum class AtlasRemoval {
    EmitterUnloaded,  ///< They stay for as long as another emitter runs the same definitions.
    FileClosed,       ///< They go, whoever else shows them.
};

/// The atlas builder of a context: packs the pictures of running emitters into a few large pages.
///
/// It decides where each frame lies and writes that into the frames. It draws nothing: pages to create or delete and
/// pictures to draw go on a queue, which the host drains (page_composer.h does so on the CPU). The work is done once
/// for a layout, never for a frame. The emitter table must outlive the builder.
class CTextureList {
public:
    /// The editor's builders start inactive and are active only for the atlas work they are made for (ActiveAtlasWork);
    /// those of the library are always active.
    explicit CTextureList(AtlasEmitters& table, bool isActive = true) : emitters(table), active(isActive) {}

    /// An inactive builder adds no emitters and queues nothing, except within CreateAtlases.
    bool IsActive() const { return active; }
    /// Also empties the queue.
    void SetActive(bool on);

    /// Discards the built pages and lays out all top-level emitters anew.
    /// @return the share of the built pages that pictures cover.
    float CreateAtlases(const AtlasSettings& settings);
    /// Adds the emitters that are not packed yet, to the existing pages where there is room. A width or height of 0
    /// releases all pages instead. The frames of an emitter that fits no page at any scale get no page.
    /// @return the share of the built pages that pictures cover; 0 when there was nothing to add.
    float CreateAtlasesForEmitters(const AtlasSettings& settings, std::span<const int> slots);

    /// The number of the page that stands for a stored atlas. The first request adds it.
    int FindOrAddStoredPage(const StoredAtlas& atlas, int slot);

    /// Takes a top-level emitter's pictures off their pages and deletes the pages that become empty.
    /// Call it while the emitter is still in its table.
    void RemoveEmitterTextures(int slot, AtlasRemoval reason = AtlasRemoval::EmitterUnloaded);
    /// The same for several. False when the builder is inactive or the last slot holds no top-level emitter.
    bool RemoveEmittersTextures(std::span<const int> slots);

    /// Takes the next change, or answers null. What was taken stays valid until the call that answers null.
    const AtlasChange* GetNextChange() { return changes.GetNextChange(); }
    /// The changes not taken yet, by place; see AtlasChangeQueue.
    const AtlasChange* GetChange(int index) const { return changes.GetChange(index); }
    void RemoveChange(int index) { changes.RemoveChange(index); }
    int CountChanges() const { return changes.CountChanges(); }
    void ClearChanges() { changes.Clear(); }
    /// Forgets all pages and changes, without telling the host or the frames.
    void Clear();

    std::span<const CTexture> Pages() const { return layout.pages; }
    /// The number of pages; without any, the number of different picture sequences among the emitters' layers. A
    /// sequence that repeats one already counted then loses the picture data of its frames, so that only one of the
    /// equal sequences carries the pictures.
    int CountTextureSets();
    /// Describes each of the CountTextureSets() sets anew, unless nothing has moved since the last time. Without pages
    /// the descriptions are empty.
    void BuildAtlasInfos();
    /// The description of a page; null for a number outside. An active builder describes its pages first, and so does
    /// an inactive one whose descriptions are out of date. An inactive one that has described nothing yet releases its
    /// pages instead, and describes nothing.
    /// What it answers stays valid until frames may have moved, and it points into the emitters' frames.
    const ATLAS_INFO* GetAtlasInfo(int page);
    /// Changes whenever frames may have moved, for those who cache their pages or coordinates.
    unsigned Revision() const { return revision; }
    /// The pages deleted since the last call, in the order of their deletion; each number counts the pages as they
    /// were just before it. Every deletion moves the revision by one.
    std::vector<int> TakeRemovedPages() { return std::exchange(removedPages, {}); }

    /// The scale at which pictures are first tried.
    float startingScale = 1.0f;

private:
    using EntryPosition = std::list<ATLAS_ENTRY>::iterator;

    std::vector<int> SelectUnpacked(std::span<const int> slots) const;
    void WriteAllPlacements();
    void RemoveBuiltPages();
    void ReleaseAll();

    /// Another top-level emitter that passes the test.
    template <class Test>
    std::optional<int> FindOtherEmitter(int slot, Test test) const;
    void RemoveStoredPages(std::int32_t fileIdentity, int slot);
    void RemoveEntry(EntryPosition entry);
    void RemoveImage(const ATLAS_IMAGE& image, int slot);
    /// Deletes a page, and renumbers the later ones wherever their numbers are held.
    void RemoveAtlas(int page, int slot);
    void QueueChange(AtlasChange change);
    ATLAS_INFO BuildAtlasInfo(int page);
    void ForgetAtlasInfos();

    AtlasEmitters& emitters;
    AtlasLayout layout;
    AtlasChangeQueue changes;
    bool active = true;
    unsigned revision = 0;
    std::vector<int> removedPages;
    std::vector<ATLAS_INFO> infos;
    /// The revision that `infos` describe; none when they describe nothing.
    std::optional<unsigned> describedRevision;
};

/// Keeps a builder active while it lives, and inactive again afterwards.
class ActiveAtlasWork {
public:
    explicit ActiveAtlasWork(CTextureList& builder) : atlases(builder) { atlases.SetActive(true); }
    ~ActiveAtlasWork() { atlases.SetActive(false); }
    ActiveAtlasWork(const ActiveAtlasWork&) = delete;
    ActiveAtlasWork& operator=(const ActiveAtlasWork&) = delete;

private:
    CTextureList& atlases;
};

}  // namespace Zuverida
