#include "library/core/open_file.h"

#include "engine/base/file_names.h"

namespace Zuverida {

OpenResult CDoruvFile::Load(CDoruvStream& source, const EffectFileReader::ResourceLookup& findShared)
{
    // One that is not for reading is not taken, and so is never closed here.
    if (!source.IsLoading())
        return {OpenStatus::Unreadable};
    stream = &source;
    name = GetFileName(source.GetFileName());
    return reader.Open(source, findShared);
}

void CDoruvFile::ForgetStream(const CDoruvStream& gone)
{
    if (stream == &gone)
        stream = nullptr;
}

void CDoruvFile::CloseStream()
{
    if (stream)
        std::exchange(stream, nullptr)->Close();
}

FolderListing CDoruvFile::List(ListingMode mode)
{
    const FolderListing listing = Index().List(mode);
    listedFolders.insert(listing.folder);
    return listing;
}

const FolderAT* CDoruvFile::FindListedFolder(const void* folder) const
{
    return listedFolders.contains(folder) ? static_cast<const FolderAT*>(folder) : nullptr;
}

std::shared_ptr<CItem2> CDoruvFile::ReadItem(const EmitterAT& entry) const
{
    return CanRead() ? reader.ReadItem(*stream, entry) : nullptr;
}

std::shared_ptr<CObstacle> CDoruvFile::ReadObstacle(const CTreePath& target) const
{
    return CanRead() ? reader.ReadObstacle(*stream, target) : nullptr;
}

std::shared_ptr<CWind> CDoruvFile::ReadWind(const CTreePath& target) const
{
    return CanRead() ? reader.ReadWind(*stream, target) : nullptr;
}

std::vector<std::shared_ptr<CCamera>> CDoruvFile::ReadCameras() const
{
    return CanRead() ? reader.ReadCameras(*stream) : std::vector<std::shared_ptr<CCamera>>();
}

std::unique_ptr<EffectResources> CDoruvFile::ReadPictures() const
{
    if (!CanRead())
        return nullptr;
    try {
        auto resources = std::make_unique<EffectResources>();
        Archive archive(*stream, resources->Bind(reader.settings));
        const SectionPositions& all = Header().positions;
        resources->ReadSections(archive, {.pictures = all.pictures, .modelTextures = all.modelTextures});
        return resources;
    } catch (const ArchiveError&) {
        return nullptr;
    }
}

}  // namespace Zuverida
