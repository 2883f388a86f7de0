#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Zuverida {

class Archive;
class CFolder;
class CItem2;
class FolderAT;
struct ItemPositions;

/// What an entry of the name index stands for. Stored.
enum class EntryKind { Folder, Emitter, Image, Text, Model, Video, Last = Video };

/// The entry of an emitter or a graphics item, and the base of a folder's: a name, and where the item's record is.
class EmitterAT {
public:
    EmitterAT() = default;
    EmitterAT(const EmitterAT&) = delete;
    EmitterAT& operator=(const EmitterAT&) = delete;
    virtual ~EmitterAT() = default;

    /// Null unless this is a folder's entry.
    virtual const FolderAT* AsFolder() const { return nullptr; }
    /// Whether a host can load the item as an emitter.
    virtual bool IsLoadable() const { return true; }
    /// Such as "//fires/torch". A folder's ends with "/", and the root's is "//".
    virtual std::string GetFullPath() const;
    virtual void Serialize(Archive& archive);

    std::string name;
    int position = 0;
    EntryKind kind = EntryKind::Emitter;
    const FolderAT* parent = nullptr;  ///< null for the root
    /// The items that stand in for this one at its levels of detail. They have this entry's parent.
    std::vector<std::unique_ptr<EmitterAT>> linkedEntries;

protected:
    /// Answers the stored kind, which is for the caller to judge.
    int SerializeEntry(Archive& archive, int kindCode);

private:
    void SetItemKind(const Archive& archive, int kindCode);
};

class FolderAT final : public EmitterAT {
public:
    FolderAT() { kind = EntryKind::Folder; }

    const FolderAT* AsFolder() const override { return this; }
    bool IsLoadable() const override { return animated; }
    std::string GetFullPath() const override;
    void Serialize(Archive& archive) override;

    /// The folder that a relative path leads to from here, or null. Of folders with equal names it takes the first in
    /// which the rest of the path can be followed.
    const FolderAT* FindFolderByPath(std::string_view path) const;

    std::vector<std::unique_ptr<EmitterAT>> children;
    bool animated = false;
    bool simultaneous = false;
    int cameraId = -1;

private:
    void SerializeChild(Archive& archive, std::unique_ptr<EmitterAT>& child);
};

/// Which entries a listing yields. The numbers are those of the C interface.
enum class ListingMode { Folders = 1, Emitters = 2, All = Folders | Emitters };

/// A listing in progress. It stays with the folder that it began in.
struct FolderListing {
    const FolderAT* folder = nullptr;
    ListingMode mode = ListingMode::All;
    int index = -1;  ///< of the last child visited

    /// Null at the end.
    const EmitterAT* FindNext();
};

/// The items of a whole tree that only stand in for others at their levels of detail. Hosts reach them through those,
/// so the index of a file of the tree gives them no entry of their own.
std::unordered_set<const CItem2*> FindStandInsOnly(const CFolder& root);

/// The table of contents of an effect file, which a host walks like a directory.
///
/// In paths, "/" and "\" separate names, which are compared byte for byte. A path that begins with two separators
/// starts at the root, any other at the current folder. Entries live until the index is read or built anew.
class NameIndex {
public:
    /// Describes the tree that was just written. `topLevel` is what was written as the children of `root`.
    static NameIndex Build(const CFolder& root, const std::vector<CItem2*>& topLevel, int rootPosition,
                           const ItemPositions& positions);

    /// Reading makes the root current.
    void Serialize(Archive& archive);

    const FolderAT& GetRoot() const { return *root; }
    const FolderAT& GetCurrentFolder() const { return *current; }
    /// The current folder's full path. The text stays where it is until the current folder changes.
    const std::string& GetPath() const { return currentPath; }
    /// ".." is the parent. False, with nothing changed, when the path leads nowhere.
    bool SetCurrentFolder(std::string_view path);

    /// A listing of the current folder.
    FolderListing List(ListingMode mode) const { return {current, mode}; }
    /// The first emitter or graphics item that the path names, or null.
    const EmitterAT* FindEmitter(std::string_view path) const { return FindChild(path, false); }
    /// The first folder that the path names, without a closing separator; or null.
    const FolderAT* FindGroup(std::string_view path) const;

private:
    /// Answers where the path starts, and takes the two separators of an absolute one off it.
    const FolderAT& TakeStart(std::string_view& path) const;
    const EmitterAT* FindChild(std::string_view path, bool wantFolder) const;
    void MakeCurrent(const FolderAT& folder);

    std::unique_ptr<FolderAT> root = std::make_unique<FolderAT>();
    const FolderAT* current = root.get();
    std::string currentPath = root->GetFullPath();
};

}  // namespace Zuverida
