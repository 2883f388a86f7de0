#include "engine/model/file/name_index.h"

#include "engine/base/archive.h"
#include "engine/model/items/folder.h"

namespace Zuverida {
namespace {

/// Stands where the oldest entries hold their position.
constexpr std::int32_t kEntryMarker = -1;
constexpr int kEntryVersion = 2;
constexpr int kFolderEntryVersion = 1;
/// How an emitter's kind is stored in a linked entry.
constexpr int kLinkedEmitterCode = -1;

constexpr std::string_view kSeparators = "/\\";

bool IsAbsolute(std::string_view path)
{
    return path.size() >= 2 && path.substr(0, 2).find_first_not_of(kSeparators) == path.npos;
}

}  // namespace

std::string EmitterAT::GetFullPath() const
{
    return parent ? parent->GetFullPath() + name : name;
}

void EmitterAT::Serialize(Archive& archive)
{
    SetItemKind(archive, SerializeEntry(archive, static_cast<int>(kind)));
}

void EmitterAT::SetItemKind(const Archive& archive, int kindCode)
{
    kind = kindCode == kLinkedEmitterCode ? EntryKind::Emitter : static_cast<EntryKind>(kindCode);
    archive.Require(kind >= EntryKind::Emitter && kind <= EntryKind::Last, "unknown kind of index entry");
}

int EmitterAT::SerializeEntry(Archive& archive, int kindCode)
{
    const auto nesting = archive.Nest();
    archive.Transfer(name);
    int version = 0;
    if (const std::int32_t word = archive.Exchange(kEntryMarker); word == kEntryMarker) {
        version = archive.Version(kEntryVersion);
        archive.Transfer(kindCode, position);
    } else {
        position = word;
    }

    if (version > 1) {
        archive.TransferList(linkedEntries, [&](std::unique_ptr<EmitterAT>& linked) {
            if (archive.IsLoading()) {
                linked = std::make_unique<EmitterAT>();
                linked->parent = parent;
            }
            const int code = linked->kind == EntryKind::Emitter ? kLinkedEmitterCode : static_cast<int>(linked->kind);
            linked->SetItemKind(archive, linked->SerializeEntry(archive, code));
        });
    }
    return kindCode;
}

std::string FolderAT::GetFullPath() const
{
    return parent ? parent->GetFullPath() + name + '/' : "//";
}

void FolderAT::Serialize(Archive& archive)
{
    const auto nesting = archive.Nest();
    SerializeEntry(archive, static_cast<int>(EntryKind::Folder));

    // The oldest records hold the child count in place of the marker.
    int version = 0;
    std::int32_t count = archive.Exchange(kFolderMarker);
    if (count == kFolderMarker) {
        version = archive.Version(kFolderEntryVersion);
        count = static_cast<std::int32_t>(children.size());
        archive.Transfer(animated, simultaneous, count);
    }
    archive.TransferElements(children, count, [&](auto& child) { SerializeChild(archive, child); });
    if (version != 0)
        archive.Transfer(cameraId);
}

void FolderAT::SerializeChild(Archive& archive, std::unique_ptr<EmitterAT>& child)
{
    const bool isItem = archive.Exchange(child && !child->AsFolder());
    if (archive.IsLoading()) {
        child = isItem ? std::make_unique<EmitterAT>() : std::make_unique<FolderAT>();
        child->parent = this;
    }
    child->Serialize(archive);
}

const FolderAT* FolderAT::FindFolderByPath(std::string_view path) const
{
    if (path.empty())
        return this;
    const std::size_t end = path.find_first_of(kSeparators);
    const std::string_view first = path.substr(0, end);
    const std::string_view rest = end == path.npos ? std::string_view() : path.substr(end + 1);
    for (const auto& child : children) {
        if (const FolderAT* folder = child->AsFolder(); folder && folder->name == first) {
            if (const FolderAT* found = folder->FindFolderByPath(rest))
                return found;
        }
    }
    return nullptr;
}

const EmitterAT* FolderListing::FindNext()
{
    const int count = folder ? static_cast<int>(folder->children.size()) : 0;
    while (index >= -1 && index < count - 1) {
        const EmitterAT& entry = *folder->children[++index];
        if (mode != (entry.AsFolder() ? ListingMode::Emitters : ListingMode::Folders))
            return &entry;
    }
    return nullptr;
}

void NameIndex::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        *this = {};
    root->Serialize(archive);
}

bool NameIndex::SetCurrentFolder(std::string_view path)
{
    const FolderAT* folder = current->parent;
    if (path != "..") {
        const FolderAT& start = TakeStart(path);
        folder = start.FindFolderByPath(path);
    }
    if (folder)
        MakeCurrent(*folder);
    return folder != nullptr;
}

void NameIndex::MakeCurrent(const FolderAT& folder)
{
    if (std::exchange(current, &folder) != &folder)
        currentPath = folder.GetFullPath();
}

const FolderAT& NameIndex::TakeStart(std::string_view& path) const
{
    if (!IsAbsolute(path))
        return *current;
    path.remove_prefix(2);
    return *root;
}

const FolderAT* NameIndex::FindGroup(std::string_view path) const
{
    const EmitterAT* entry = FindChild(path, true);
    return entry ? entry->AsFolder() : nullptr;
}

const EmitterAT* NameIndex::FindChild(std::string_view path, bool wantFolder) const
{
    const FolderAT* folder = &TakeStart(path);
    if (path.empty())
        return nullptr;
    if (const std::size_t last = path.find_last_of(kSeparators); last != path.npos) {
        if (last > 0)
            folder = folder->FindFolderByPath(path.substr(0, last + 1));
        path.remove_prefix(last + 1);
    }

    FolderListing listing{folder, wantFolder ? ListingMode::Folders : ListingMode::Emitters};
    const EmitterAT* entry = listing.FindNext();
    while (entry && entry->name != path)
        entry = listing.FindNext();
    return entry;
}

}  // namespace Zuverida
