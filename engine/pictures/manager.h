#pragma once

#include "engine/pictures/list.h"

#include <functional>
#include <memory>
#include <vector>

namespace Zuverida {

/// Says whether something uses a managed list. Only the effect tree knows, so it supplies this.
using ListPredicate = std::function<bool(const CListLib&)>;

/// Owns the lists of one kind in an effect file, and numbers them so that links can name them.
///
/// An identifier never changes while its list is managed. Links survive the manager being read anew, and go empty when
/// it is destroyed.
class CManager {
public:
    class TemporaryOrder;

    CManager(const CManager&) = delete;
    CManager& operator=(const CManager&) = delete;
    virtual ~CManager();

    /// A new, empty list of the manager's kind, which is not yet managed.
    virtual std::unique_ptr<CListLib> CreateList() const = 0;

    ListKind Kind() const { return handle->kind; }
    int GetListCount() const { return static_cast<int>(lists.size()); }
    const std::vector<std::unique_ptr<CListLib>>& Lists() const { return lists; }
    /// These answer null when there is no such list.
    CListLib* GetList(int index) const;
    CListLib* FindById(int id) const;
    CListLib* FindEqualList(const CListLib& list) const;
    /// The managed list that stands for `list`: by identifier for a link, otherwise by content.
    CListLib* FindList(const CListLib& list) const;
    /// The smallest identifier that neither manager uses.
    int FindFreeIdentifier(const CManager& other) const;

    /// Appends an empty list under the smallest free identifier.
    CListLib& AddNewList();
    /// Appends a copy of the files that `list` shows, and returns its identifier.
    int AddList(const CListLib& list);
    /// The same, under an identifier that `other` does not use either.
    int AddList(const CListLib& list, const CManager& other);
    bool RemoveAt(int index);
    bool RemoveList(int id);
    void SwapLists(int first, int second);
    void Clear() { lists.clear(); }
    /// Replaces the lists by copies of the other's records: the same identifiers, frames, play orders and usage
    /// marks, each at its first frame. Atlas records are not part of a list's record, so they stay behind.
    void CopyFrom(const CManager& other);

    bool HasUnusedLists(const ListPredicate& isUsed) const;
    void RemoveUnusedByUse(const ListPredicate& isUsed);

    /// Reading drops the lists that have no frames.
    void Serialize(Archive& archive);
    /// Writes the same record with only the chosen lists.
    void SerializeSubset(Archive& archive, const ListPredicate& isWanted) const;

    /// The smallest threshold that any picture was trimmed with; 255 when none was.
    int GetMaxPictureFormat() const;
    /// Trims every picture that is not excluded and was not yet trimmed at least this hard.
    void RefreshPictures(int threshold);

protected:
    explicit CManager(ListKind kind);

private:
    friend class CListLib;

    /// Reads the list count and the lists, keeping even those without frames.
    void ReadLists(Archive& archive);
    CListLib& Append();
    CListLib& AppendCopy(const CListLib& files, int id);
    /// Moves the lists that fail the test out of the manager, filling each gap with the last list.
    std::vector<std::unique_ptr<CListLib>> KeepOnly(const ListPredicate& keep);

    std::vector<std::unique_ptr<CListLib>> lists;
    std::shared_ptr<ManagerHandle> handle;
};

/// The state of a manager during a file write. All marks start as Unused; the writer marks lists and may add temporary
/// ones. At the end of the scope the manager has its former lists in their former order.
class CManager::TemporaryOrder {
public:
    explicit TemporaryOrder(CManager& target);
    TemporaryOrder(const TemporaryOrder&) = delete;
    TemporaryOrder& operator=(const TemporaryOrder&) = delete;
    ~TemporaryOrder();

    /// Hides the lists that are still marked Unused.
    void CompactLists();

private:
    CManager& manager;
    std::vector<int> formerOrder;
    std::vector<std::unique_ptr<CListLib>> hidden;
};

/// A manager of picture lists.
class CPictureManager : public CManager {
public:
    explicit CPictureManager(ListKind kind = ListKind::Picture) : CManager(kind) {}

    std::unique_ptr<CListLib> CreateList() const override;
};

class CBackgroundManager : public CPictureManager {
public:
    CBackgroundManager() : CPictureManager(ListKind::Background) {}
};

class CTexMeshManager : public CPictureManager {
public:
    CTexMeshManager() : CPictureManager(ListKind::ModelTexture) {}
};

}  // namespace Zuverida
