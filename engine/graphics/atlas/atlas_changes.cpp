#include "engine/graphics/atlas/atlas_changes.h"

#include <algorithm>

namespace Zuverida {

void AtlasChangeQueue::QueueChange(AtlasChange change)
{
    if (change.kind == AtlasChangeKind::Delete)
        QueueDelete(std::move(change));
    else
        waiting.push_back(std::move(change));
}

void AtlasChangeQueue::QueueDelete(AtlasChange deletion)
{
    const int page = deletion.page;
    const auto isDeletion = [](const AtlasChange& change) { return change.kind == AtlasChangeKind::Delete; };
    const bool hostHasPage = std::ranges::none_of(waiting, [page](const AtlasChange& change) {
        return change.kind == AtlasChangeKind::Create && change.page == page;
    });

    std::erase_if(waiting, [&](const AtlasChange& change) { return !isDeletion(change) && change.page == page; });
    for (AtlasChange& change : waiting)
        if (!isDeletion(change) && change.page > page)
            --change.page;
    if (hostHasPage)
        waiting.insert(std::ranges::find_if_not(waiting, isDeletion), std::move(deletion));
}

bool AtlasChangeQueue::CancelLoad(int page, PixelRect rect)
{
    bool cancelled = false;
    for (int index = CountChanges() - 1; index >= 0; --index) {
        const AtlasChange& change = *GetChange(index);
        if (change.kind == AtlasChangeKind::Load && change.page == page && change.rect == rect) {
            RemoveChange(index);
            cancelled = true;
        }
    }
    return cancelled;
}

void AtlasChangeQueue::SetPageSize(int page, int width, int height)
{
    for (AtlasChange& change : waiting)
        if (change.kind == AtlasChangeKind::Create && change.page == page)
            change.rect = {0, 0, width, height};
}

const AtlasChange* AtlasChangeQueue::GetNextChange()
{
    if (waiting.empty()) {
        taken.clear();
        return nullptr;
    }
    taken.push_back(std::move(waiting.front()));
    waiting.pop_front();
    return &taken.back();
}

const AtlasChange* AtlasChangeQueue::GetChange(int index) const
{
    if (index < 0 || index >= CountChanges())
        return nullptr;
    return &waiting[static_cast<std::size_t>(index)];
}

void AtlasChangeQueue::RemoveChange(int index)
{
    if (index >= 0 && index < CountChanges())
        waiting.erase(waiting.begin() + index);
}

void AtlasChangeQueue::Clear()
{
    waiting.clear();
    taken.clear();
}

}  // namespace Zuverida
