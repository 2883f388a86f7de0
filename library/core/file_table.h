#pragma once

#include "engine/runtime/state/slot_table.h"
#include "library/core/open_file.h"

#include <map>

namespace Zuverida {

class LibraryContext;

struct OpenedFile {
    OpenStatus status = OpenStatus::Unreadable;
    int slot = 0;          ///< 0 after a failure
    bool wasOpen = false;  ///< the slot is that of an earlier opening
};

/// The open effect files of one context, each identity once.
///
/// The resources and cameras of a file are read when it is first opened and stay for as long as the context, since its
/// emitters may run on. Only the bytes of the pictures go when it is closed, and return when it is opened again.
class CBridgeFile {
public:
    explicit CBridgeFile(LibraryContext& owner) : context(owner) {}

    OpenedFile OpenFromPath(const std::string& path);
    /// The image is read in place and trusted to be long enough.
    OpenedFile OpenFromMemory(const void* image);
    /// The stream stays the caller's, who must call `ForgetStream` before destroying it. It is closed at once when the
    /// file is not kept.
    OpenedFile Add(CDoruvStream& stream);
    void ForgetStream(const CDoruvStream& stream);

    /// Drops one reference. False for an empty slot.
    bool Close(int slot);
    void CloseAll();

    CDoruvFile* GetFile(int slot) const { return files.GetAt(slot); }
    /// Null when no such file is open.
    CDoruvFile* FindByIdentity(std::int32_t identity) const
    {
        return GetFile(files.FindIf([identity](const CDoruvFile& file) { return file.GetIdentity() == identity; }));
    }
    std::vector<int> UsedSlots() const { return files.UsedSlots(); }

private:
    OpenedFile AddOwned(std::unique_ptr<CDoruvStream> stream);
    /// Takes up a file that is not open yet. False when it is damaged.
    bool Admit(CDoruvFile& file);
    void Remove(int slot);

    LibraryContext& context;
    SlotTable<CDoruvFile> files;
    std::map<std::uint32_t, std::shared_ptr<EffectResources>> resourcesByIdentity;
};

}  // namespace Zuverida
