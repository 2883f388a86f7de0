#include "engine/tracks/resource_store.h"

#include "engine/base/archive.h"
#include "engine/tracks/identifier.h"

#include <algorithm>
#include <utility>

namespace Zuverida {

int CStore::FindResource(int resourceId) const
{
    const auto found = std::ranges::find(resources, resourceId, &CResource::id);
    return found == resources.end() ? -1 : static_cast<int>(found - resources.begin());
}

CResource& CStore::AddResource(std::unique_ptr<CResource> resource, int index)
{
    resource->id = PickFreeIdentifier(resource->id, [this](int wanted) { return FindResource(wanted) >= 0; });
    resource->order = 1;
    for (const auto& other : resources)
        resource->order = std::max(resource->order, other->order + 1);
    resource->inStore = true;
    return **resources.insert(HasIndex(index) ? resources.begin() + index : resources.end(), std::move(resource));
}

void CStore::RemoveResource(int index)
{
    if (HasIndex(index))
        resources.erase(resources.begin() + index);
}

void CStore::ReplaceResource(int index, std::unique_ptr<CResource> resource)
{
    if (!HasIndex(index))
        return;
    resource->id = resources[index]->id;
    resource->inStore = true;
    resources[index] = std::move(resource);
}

void CStore::SwapResources(int a, int b)
{
    if (HasIndex(a) && HasIndex(b))
        std::swap(resources[a], resources[b]);
}

std::unique_ptr<CResource> CStore::CreateForReading(ResourceKind kind) const
{
    std::unique_ptr<CResource> resource = CResource::Create(kind);
    if (kind == ResourceKind::Emitter && createEmitterDefinition)
        static_cast<CResourceEmitter&>(*resource).definition = createEmitterDefinition();
    return resource;
}

void CStore::Serialize(Archive& archive)
{
    archive.Transfer(id);
    const bool hasData = archive.Exchange(std::exchange(withData, false));

    const auto transfer = [&](std::unique_ptr<CResource>& resource) {
        ResourceKind kind = resource ? resource->GetKind() : ResourceKind::Emitter;
        archive.TransferEnum(kind, ResourceKind::Video);
        if (archive.IsLoading())
            resource = CreateForReading(kind);
        resource->Serialize(archive);
        if (hasData)
            resource->SerializeData(archive);
        // Whether its source is still where the file says, and how it has changed since.
        if (archive.IsLoading())
            resource->Reload();
    };
    if (archive.IsStoring()) {
        archive.TransferList(resources, transfer);
        return;
    }
    // Read aside: tracks go on looking their resources up after a refused record.
    std::vector<std::unique_ptr<CResource>> loaded;
    archive.TransferList(loaded, transfer);
    resources = std::move(loaded);
}

}  // namespace Zuverida
