#include "engine/pictures/manager.h"

#include "engine/base/archive.h"
#include "engine/base/stream.h"
#include "engine/pictures/picture_list.h"

#include <algorithm>
#include <set>

namespace Zuverida {
namespace {

template <typename Test>
CListLib* FindFirst(const std::vector<std::unique_ptr<CListLib>>& lists, Test test)
{
    const auto found = std::ranges::find_if(lists, [&](const auto& list) { return test(*list); });
    return found != lists.end() ? found->get() : nullptr;
}

}  // namespace

CManager::CManager(ListKind kind) : handle(std::make_shared<ManagerHandle>(ManagerHandle{this, kind})) {}

CManager::~CManager()
{
    handle->manager = nullptr;
}

CListLib* CManager::GetList(int index) const
{
    return index >= 0 && index < GetListCount() ? lists[index].get() : nullptr;
}

CListLib* CManager::FindById(int id) const
{
    return FindFirst(lists, [id](const CListLib& managed) { return managed.linkId == id; });
}

CListLib* CManager::FindEqualList(const CListLib& list) const
{
    return FindFirst(lists, [&list](const CListLib& managed) { return list.HasSameFiles(managed); });
}

CListLib* CManager::FindList(const CListLib& list) const
{
    return list.IsLink() ? FindById(list.linkId) : FindEqualList(list);
}

int CManager::FindFreeIdentifier(const CManager& other) const
{
    std::set<int> used;
    for (const CManager* manager : {this, &other})
        for (const auto& list : manager->lists)
            used.insert(list->linkId);
    int id = 0;
    while (used.contains(id))
        ++id;
    return id;
}

CListLib& CManager::Append()
{
    CListLib& list = *lists.emplace_back(CreateList());
    list.SetOwnerManager(this);
    return list;
}

CListLib& CManager::AppendCopy(const CListLib& files, int id)
{
    CListLib& list = Append();
    list.CopyFrom(files);
    list.SetOwnerManager(this);
    list.linkId = id;
    return list;
}

CListLib& CManager::AddNewList()
{
    const int id = FindFreeIdentifier(*this);
    CListLib& list = Append();
    list.linkId = id;
    return list;
}

int CManager::AddList(const CListLib& list)
{
    return AddList(list, *this);
}

int CManager::AddList(const CListLib& list, const CManager& other)
{
    return AppendCopy(list.Resolve(), FindFreeIdentifier(other)).linkId;
}

bool CManager::RemoveAt(int index)
{
    if (!GetList(index))
        return false;
    lists.erase(lists.begin() + index);
    return true;
}

bool CManager::RemoveList(int id)
{
    return RemoveAt(static_cast<int>(std::ranges::find(lists, id, &CListLib::linkId) - lists.begin()));
}

void CManager::SwapLists(int first, int second)
{
    if (GetList(first) && GetList(second))
        std::swap(lists[first], lists[second]);
}

void CManager::CopyFrom(const CManager& other)
{
    if (this == &other)
        return;
    // Through the record, so that each list keeps its play order and usage mark and starts at its first frame, as
    // after saving and opening. The stored bytes are shared, not copied.
    SharedBlocks blocks;
    ArchiveContext context;
    context.sharedBlocks = &blocks;
    CDoruvStreamMemory written;
    Archive writing(written, context);
    other.SerializeSubset(writing, [](const CListLib&) { return true; });
    const Bytes record = written.TakeBytes();

    CDoruvStreamMemory read(record);
    Archive reading(read, context);
    ReadLists(reading);
}

bool CManager::HasUnusedLists(const ListPredicate& isUsed) const
{
    return FindFirst(lists, std::not_fn(isUsed)) != nullptr;
}

void CManager::RemoveUnusedByUse(const ListPredicate& isUsed)
{
    // The predicate follows links into this manager, so it is not asked while lists are being moved.
    for (int index = GetListCount() - 1; index >= 0; --index)
        if (!isUsed(*lists[index]))
            RemoveAt(index);
}

std::vector<std::unique_ptr<CListLib>> CManager::KeepOnly(const ListPredicate& keep)
{
    std::vector<std::unique_ptr<CListLib>> removed;
    for (std::size_t i = 0; i < lists.size();) {
        if (keep(*lists[i])) {
            ++i;
            continue;
        }
        std::swap(lists[i], lists.back());
        removed.push_back(std::move(lists.back()));
        lists.pop_back();
    }
    return removed;
}

void CManager::Serialize(Archive& archive)
{
    if (archive.IsStoring()) {
        SerializeSubset(archive, [](const CListLib&) { return true; });
        return;
    }
    ReadLists(archive);
    KeepOnly([](const CListLib& list) { return !list.frames.empty(); });
}

void CManager::ReadLists(Archive& archive)
{
    Clear();
    for (std::size_t left = archive.TransferCount(0); left > 0; --left) {
        CListLib& list = Append();
        list.Serialize(archive);
        list.SetOwnerManager(this);
    }
}

void CManager::SerializeSubset(Archive& archive, const ListPredicate& isWanted) const
{
    std::vector<CListLib*> wanted;
    for (const auto& list : lists)
        if (isWanted(*list))
            wanted.push_back(list.get());
    archive.TransferCount(wanted.size());
    for (CListLib* list : wanted)
        list->Serialize(archive);
}

int CManager::GetMaxPictureFormat() const
{
    int smallest = Filer::kKeepAll;
    for (const auto& list : lists)
        for (const auto& frame : list->GetFilers())
            smallest = std::min(smallest, frame->GetPictureFormat());
    return smallest;
}

void CManager::RefreshPictures(int threshold)
{
    for (const auto& list : lists)
        for (const auto& frame : list->GetFilers())
            frame->Retrim(threshold);
}

CManager::TemporaryOrder::TemporaryOrder(CManager& target) : manager(target)
{
    for (const auto& list : manager.lists) {
        list->usageMark = UsageMark::Unused;
        formerOrder.push_back(list->linkId);
    }
}

CManager::TemporaryOrder::~TemporaryOrder()
{
    std::erase_if(manager.lists, [](const auto& list) { return list->usageMark == UsageMark::Temporary; });
    if (hidden.empty())
        return;
    std::ranges::move(hidden, std::back_inserter(manager.lists));
    std::ranges::stable_sort(manager.lists, {},
                             [this](const auto& list) { return std::ranges::find(formerOrder, list->linkId); });
}

void CManager::TemporaryOrder::CompactLists()
{
    for (auto& list : manager.KeepOnly([](const CListLib& kept) { return kept.usageMark != UsageMark::Unused; }))
        hidden.push_back(std::move(list));
}

std::unique_ptr<CListLib> CPictureManager::CreateList() const
{
    return std::make_unique<CPictureListLib>(Kind());
}

}  // namespace Zuverida
