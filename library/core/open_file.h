#pragma once

#include "engine/base/stream.h"
#include "engine/model/file/effect_reader.h"

#include <unordered_set>

namespace Zuverida {

/// An effect file that a host has open: its index and resources, and the stream from which its items are fetched.
class CDoruvFile {
public:
    /// `source` must be in read mode, and live until the file goes or `ForgetStream` is called.
    OpenResult Load(CDoruvStream& source, const EffectFileReader::ResourceLookup& findShared);
    /// Takes over the stream that it was loaded from.
    void OwnStream(std::unique_ptr<CDoruvStream> source) { ownStream = std::move(source); }
    /// Reads no more from `gone`, if that is its stream.
    void ForgetStream(const CDoruvStream& gone);
    void CloseStream();

    const std::string& GetName() const { return name; }
    const PTC_HEADER& Header() const { return reader.Header(); }
    std::int32_t GetIdentity() const { return static_cast<std::int32_t>(Header().GetFileIdentity()); }
    const std::shared_ptr<EffectResources>& ShareResources() const { return reader.ShareResources(); }
    NameIndex& Index() { return reader.Index(); }
    const NameIndex& Index() const { return reader.Index(); }

    /// A listing of the current folder.
    FolderListing List(ListingMode mode);
    /// The folder behind a pointer that a host has kept from `List`; null for any other pointer.
    const FolderAT* FindListedFolder(const void* folder) const;

    // As those of the reader. They find nothing once the host has closed the stream or changed its mode.

    std::shared_ptr<CItem2> ReadItem(const EmitterAT& entry) const;
    std::shared_ptr<CObstacle> ReadObstacle(const CTreePath& target) const;
    std::shared_ptr<CWind> ReadWind(const CTreePath& target) const;
    std::vector<std::shared_ptr<CCamera>> ReadCameras() const;
    /// New resources that hold only the pictures and the model textures.
    std::unique_ptr<EffectResources> ReadPictures() const;

    /// Openings that have not been closed.
    int references = 1;

private:
    bool CanRead() const { return stream && stream->IsLoading(); }

    EffectFileReader reader;
    std::string name;
    CDoruvStream* stream = nullptr;
    std::unique_ptr<CDoruvStream> ownStream;
    std::unordered_set<const void*> listedFolders;
};

}  // namespace Zuverida
