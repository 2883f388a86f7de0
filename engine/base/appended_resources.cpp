#include "engine/base/appended_resources.h"

#include "engine/base/archive.h"
#include "engine/base/stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Zuverida {
namespace {

/// The smallest index record: an empty name and two numbers.
constexpr std::size_t kSmallestRecord = 1 + 8 + 8;

struct Footer {
    std::uint64_t indexOffset = 0;
    std::uint32_t indexSize = 0;
    std::uint32_t count = 0;
};

std::optional<Footer> ReadFooter(ByteView file)
{
    if (file.size() < kResourceFooterSize)
        return std::nullopt;
    const ByteView footer = file.last(kResourceFooterSize);
    if (std::memcmp(footer.data() + 16, kResourceSignature, 8) != 0)
        return std::nullopt;
    CDoruvStreamMemory stream(footer.first(16));
    Archive archive(stream);
    Footer read;
    archive.Transfer(read.indexOffset, read.indexSize, read.count);
    const std::size_t indexEnd = file.size() - kResourceFooterSize;
    if (read.indexOffset > indexEnd || indexEnd - read.indexOffset != read.indexSize ||
        read.count > read.indexSize / kSmallestRecord)
        return std::nullopt;
    return read;
}

std::vector<ResourcePlace> ReadPlaces(ByteView index, std::uint32_t count, std::uint64_t dataEnd)
{
    CDoruvStreamMemory stream(index);
    Archive archive(stream);
    std::vector<ResourcePlace> places(count);
    for (ResourcePlace& place : places) {
        std::uint64_t offset = 0, size = 0;
        archive.Transfer(place.name, offset, size);
        archive.Require(offset <= dataEnd && size <= dataEnd - offset, "resource outside the file");
        place.offset = static_cast<std::size_t>(offset);
        place.size = static_cast<std::size_t>(size);
    }
    archive.Require(archive.GetBytesLeft() == 0, "index longer than its records");
    return places;
}

}  // namespace

ResourceIndex ResourceIndex::Read(ByteView file)
{
    const ResourceIndex none{file.size(), {}};
    try {
        const std::optional<Footer> footer = ReadFooter(file);
        if (!footer)
            return none;
        ResourceIndex index;
        index.resources =
            ReadPlaces(file.subspan(footer->indexOffset, footer->indexSize), footer->count, footer->indexOffset);
        index.programSize = static_cast<std::size_t>(footer->indexOffset);
        for (const ResourcePlace& place : index.resources)
            index.programSize = std::min(index.programSize, place.offset);
        return index;
    } catch (const ArchiveError&) {
        return none;
    }
}

const ResourcePlace* ResourceIndex::Find(const std::string& name) const
{
    const auto found = std::ranges::find(resources, name, &ResourcePlace::name);
    return found == resources.end() ? nullptr : &*found;
}

std::optional<ByteView> FindResource(ByteView file, const std::string& name)
{
    const ResourceIndex index = ResourceIndex::Read(file);
    const ResourcePlace* place = index.Find(name);
    if (!place)
        return std::nullopt;
    return file.subspan(place->offset, place->size);
}

Bytes AppendResources(ByteView file, const std::vector<NamedResource>& added)
{
    const ResourceIndex old = ResourceIndex::Read(file);
    std::vector<NamedResource> kept;
    for (const ResourcePlace& place : old.resources) {
        if (std::ranges::find(added, place.name, &NamedResource::name) == added.end()) {
            const ByteView bytes = file.subspan(place.offset, place.size);
            kept.push_back({place.name, Bytes(bytes.begin(), bytes.end())});
        }
    }

    Bytes result(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(old.programSize));
    std::vector<ResourcePlace> places;
    for (const std::vector<NamedResource>* list : {&std::as_const(kept), &added}) {
        for (const NamedResource& resource : *list) {
            places.push_back({resource.name, result.size(), resource.bytes.size()});
            result.insert(result.end(), resource.bytes.begin(), resource.bytes.end());
        }
    }

    CDoruvStreamMemory stream;
    Archive archive(stream);
    for (ResourcePlace& place : places) {
        std::uint64_t offset = place.offset, size = place.size;
        archive.Transfer(place.name, offset, size);
    }
    Footer footer{result.size(), static_cast<std::uint32_t>(stream.GetLength()),
                  static_cast<std::uint32_t>(places.size())};
    archive.Transfer(footer.indexOffset, footer.indexSize, footer.count);
    const Bytes index = stream.TakeBytes();
    result.insert(result.end(), index.begin(), index.end());
    result.insert(result.end(), kResourceSignature, kResourceSignature + 8);
    return result;
}

}  // namespace Zuverida
