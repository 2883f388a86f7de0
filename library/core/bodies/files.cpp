#include "library/core/bodies/files.h"

namespace Zuverida {
namespace {

std::optional<StreamMode> ToStreamMode(unsigned mode)
{
    if (mode > static_cast<unsigned>(StreamMode::Append))
        return std::nullopt;
    return static_cast<StreamMode>(mode);
}

template <class Stream, class... Arguments>
int OpenStream(LibraryContext& context, int mode, Arguments... arguments)
{
    auto stream = std::make_unique<Stream>();
    const std::optional<StreamMode> known = ToStreamMode(mode);
    if (!known || !stream->Open(arguments..., *known))
        return kNoHandle;
    return context.HandleOf(context.streams.Add(std::move(stream)));
}

bool IsListingMode(int mode)
{
    return mode >= static_cast<int>(ListingMode::Folders) && mode <= static_cast<int>(ListingMode::All);
}

const char* Advance(FolderListing listing, DORUV_FIND_DATA& data)
{
    const EmitterAT* entry = listing.FindNext();
    data = {.mode = static_cast<int>(listing.mode), .folder = listing.folder, .position = listing.index};
    if (entry) {
        data.kind = entry->AsFolder() ? DORUV_FOLDER : DORUV_EMITTER;
        data.name = entry->name.c_str();
        // Neither library has a decoder for videos, so their entries cannot be loaded.
        data.loadable = entry->IsLoadable() && entry->kind != EntryKind::Video;
    }
    return data.name;
}

}  // namespace

int ToHandleOrResult(const LibraryContext& context, const OpenedFile& opened)
{
    if (opened.status == OpenStatus::Opened)
        return context.HandleOf(opened.slot);
    return opened.status == OpenStatus::UnknownVersion || opened.status == OpenStatus::TooOld ? kUnknown : kError;
}

const char* FindFirst(CDoruvFile& file, DORUV_FIND_DATA* data, int mode)
{
    if (!data || (mode != 0 && !IsListingMode(mode)))
        return nullptr;
    return Advance(file.List(mode == 0 ? ListingMode::All : static_cast<ListingMode>(mode)), *data);
}

const char* FindNext(const CDoruvFile& file, DORUV_FIND_DATA* data)
{
    const FolderAT* folder = data ? file.FindListedFolder(data->folder) : nullptr;
    if (!folder || !IsListingMode(data->mode) || data->position < -1 || data->position > std::ssize(folder->children))
        return nullptr;
    return Advance({folder, static_cast<ListingMode>(data->mode), data->position}, *data);
}

int GetStaticAtlas(const CDoruvFile& file, int index, DORUV_STATIC_ATLAS* atlas)
{
    const StaticAtlases& stored = file.Header().atlases;
    if (!atlas || index < 0 || index >= std::ssize(stored.pages))
        return kError;
    const HEADER_BLOCK& page = stored.pages[index];
    *atlas = {page.fileName.c_str(), stored.folder.c_str(), page.width, page.height, file.Header().GetFileIdentity()};
    return kSuccess;
}

int OpenFileStream(LibraryContext& context, const char* path, int mode)
{
    return path ? OpenStream<CDoruvStreamFile>(context, mode, path) : kNoHandle;
}

int OpenMemoryStream(LibraryContext& context, const char* buffer, unsigned size, int mode)
{
    return OpenStream<CDoruvStreamMemory>(context, mode, buffer, size);
}

int SetStreamMode(CDoruvStream& stream, unsigned mode)
{
    const std::optional<StreamMode> known = ToStreamMode(mode);
    return ToResult(known && *known != stream.GetMode() && stream.SetMode(*known));
}

}  // namespace Zuverida
