#pragma once

#include "engine/base/bytes.h"
#include "engine/pictures/image.h"

#include <deque>
#include <string>

namespace Zuverida {

/// The values are those of the C interface.
enum class AtlasChangeKind : std::int32_t {
    Create,  ///< Append an empty page, or load a stored atlas as one.
    Delete,  ///< Delete the page; later pages move down by one.
    Load,    ///< Draw a picture into the rectangle, scaled to fit it.
    Clean,   ///< Make the rectangle transparent.
};

/// One thing that the host has to do to its textures.
struct AtlasChange {
    AtlasChangeKind kind = AtlasChangeKind::Create;
    int page = 0;        ///< As numbered when the change is applied.
    int emitter = 0;     ///< Slot of the emitter that caused it, or 0.
    PixelRect rect{};    ///< For Create, the size of the page.
    std::string file{};  ///< Name of the picture or of the stored atlas.
    std::string path{};
    SharedBytes data{};   ///< The picture file; null when the host is to load it by name.
    int storedAtlas = 0;  ///< For Delete, the number of a stored atlas in its file, and -1 for a page that we built.
};

/// The changes that the host has not applied yet. Work that is undone before the host saw it cancels out.
class AtlasChangeQueue {
public:
    /// Appends a change. A deletion instead goes ahead of everything but earlier deletions, and removes or renumbers
    /// what it overtakes.
    void QueueChange(AtlasChange change);
    /// Removes the waiting Load of that rectangle. False when the host has taken it already.
    bool CancelLoad(int page, PixelRect rect);
    /// Fills in the size of the waiting Create of a page.
    void SetPageSize(int page, int width, int height);

    /// Takes the next change, or answers null. What was taken stays valid until the call that answers null.
    const AtlasChange* GetNextChange();
    /// The waiting change at a place, in the order in which they will be taken; null for a place outside.
    const AtlasChange* GetChange(int index) const;
    /// Drops the waiting change at a place, so that the host never sees it; nothing for a place outside.
    void RemoveChange(int index);
    int CountChanges() const { return static_cast<int>(waiting.size()); }
    void Clear();

private:
    void QueueDelete(AtlasChange change);

    std::deque<AtlasChange> waiting;
    std::deque<AtlasChange> taken;
};

}  // namespace Zuverida
