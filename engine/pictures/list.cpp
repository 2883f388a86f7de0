#include "engine/pictures/list.h"

#include "engine/base/archive.h"
#include "engine/pictures/manager.h"

#include <algorithm>
#include <utility>

namespace Zuverida {
namespace {

CManager* ManagerFor(const ArchiveContext& context, ListKind kind)
{
    switch (kind) {
    case ListKind::Picture:
        return context.pictures;
    case ListKind::Background:
        return context.backgrounds;
    case ListKind::ModelTexture:
        return context.modelTextures;
    case ListKind::Model:
        return context.models;
    case ListKind::ModelBackground:
        return context.modelBackgrounds;
    }
    return nullptr;
}

}  // namespace

void CListLib::Clear()
{
    linkId = kNoLink;
    currentFrame = -1;
    usageMark = UsageMark::Unused;
    if (!frames.empty()) {
        frames.clear();
        OnFramesChanged();
    }
}

void CListLib::SetOwnerManager(CManager* manager)
{
    owner = manager ? manager->handle : nullptr;
}

const CListLib& CListLib::Resolve() const
{
    const CManager* manager = IsLink() ? GetOwnerManager() : nullptr;
    if (!manager)
        return *this;

    const auto& lists = manager->Lists();
    const auto isTarget = [this](const std::unique_ptr<CListLib>& list) { return list->linkId == linkId; };
    const auto isCached = [&] { return cachedIndex < lists.size() && isTarget(lists[cachedIndex]); };
    // Until a list is deleted, every identifier is its list's index.
    if (!isCached())
        cachedIndex = static_cast<std::size_t>(linkId);
    if (!isCached())
        cachedIndex = static_cast<std::size_t>(std::ranges::find_if(lists, isTarget) - lists.begin());
    return cachedIndex < lists.size() ? *lists[cachedIndex] : *this;
}

CListLib& CListLib::Resolve()
{
    return const_cast<CListLib&>(std::as_const(*this).Resolve());
}

bool CListLib::SetLinkId(int id)
{
    if (IsLink() && linkId == id)
        return false;
    Clear();
    linkId = id;
    currentFrame = 0;
    return true;
}

bool CListLib::LinkToShared(CManager& manager, const CListLib& files)
{
    const CListLib* equal = manager.FindEqualList(files);
    if (equal && LinksTo(*equal))
        return false;
    SetLinkId(equal ? equal->linkId : manager.AddList(files));
    SetOwnerManager(&manager);
    return true;
}

bool CListLib::Unlink()
{
    const CListLib& linked = Resolve();
    if (&linked == this)
        return false;
    const ScopedValue keptFrame(currentFrame, currentFrame);
    CopyFrom(linked);
    linkId = kNoLink;
    OnFramesChanged();
    return true;
}

const Filer* CListLib::GetFiler(int index) const
{
    const auto& filers = GetFilers();
    if (index == kDefaultIndex)
        index = currentFrame;
    return index >= 0 && index < std::ssize(filers) ? filers[index].get() : nullptr;
}

Filer* CListLib::GetFiler(int index)
{
    return const_cast<Filer*>(std::as_const(*this).GetFiler(index));
}

bool CListLib::SetCurrentFrame(int index)
{
    if (index < 0 || index >= GetFrameCount())
        return false;
    currentFrame = index;
    return true;
}

void CListLib::InsertFiler(std::unique_ptr<Filer> filer, int index)
{
    const int count = static_cast<int>(frames.size());
    currentFrame = index < 0 || index > count ? count : index;
    frames.insert(frames.begin() + currentFrame, std::move(filer));
    OnFramesChanged();
}

bool CListLib::RemoveFrame(int index)
{
    if (index < 0 || index >= std::ssize(frames))
        return false;
    frames.erase(frames.begin() + index);
    currentFrame = std::min(currentFrame, static_cast<int>(frames.size()) - 1);
    OnFramesChanged();
    return true;
}

bool CListLib::HasSameFiles(const CListLib& other) const
{
    return std::ranges::equal(GetFilers(), other.GetFilers(),
                              [](const auto& ours, const auto& theirs) { return ours->HasSameContent(*theirs); });
}

bool CListLib::HasVideoFrames() const
{
    return std::ranges::any_of(GetFilers(), &Filer::HasTransparency);
}

void CListLib::BindOwner(Archive& archive)
{
    archive.TransferReference(owner);
    if (CManager* manager = ManagerFor(archive.context, Kind()); manager && archive.IsLoading())
        SetOwnerManager(manager);
}

void CListLib::SerializeFrames(Archive& archive)
{
    const std::size_t count = archive.TransferCount(frames.size());
    if (archive.IsStoring()) {
        for (const auto& frame : frames)
            frame->Serialize(archive);
        return;
    }

    frames.clear();
    // A frame joins the list once it is read, so that it can refer only to those before it.
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<Filer> frame = CreateFiler();
        frame->Serialize(archive);
        frames.push_back(std::move(frame));
    }
    currentFrame = count > 0 || IsLink() ? 0 : -1;
}

void CListLib::CopyLinkFrom(const CListLib& other)
{
    linkId = other.IsLink() ? other.linkId : kNoLink;
    currentFrame = other.currentFrame;
    if (other.owner && (other.IsLink() || !owner))
        owner = other.owner;
}

}  // namespace Zuverida
