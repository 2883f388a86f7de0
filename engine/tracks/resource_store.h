#pragma once

#include "engine/tracks/resource.h"

#include <functional>

namespace Zuverida {

/// Owns the resources of a document. Tracks refer to them by identifier, so they can be reordered freely.
class CStore {
public:
    int id = 0;
    /// Whether the next write includes the source files. Every transfer clears it.
    bool withData = false;
    /// Makes the definitions of emitter resources for reading. The libraries have none.
    std::function<std::unique_ptr<ResourceEmitterDefinition>()> createEmitterDefinition;

    int GetResourceCount() const { return static_cast<int>(resources.size()); }
    CResource& GetResource(int index) const { return *resources[index]; }
    /// The index, or -1.
    int FindResource(int resourceId) const;

    /// Gives the resource a new identifier if its own is taken. An index outside the list means the end.
    CResource& AddResource(std::unique_ptr<CResource> resource, int index = -1);

    // These ignore a bad index.
    void RemoveResource(int index);
    /// The new resource takes the old one's identifier, and so its tracks.
    void ReplaceResource(int index, std::unique_ptr<CResource> resource);
    void SwapResources(int a, int b);

    /// Reading replaces the resources, refuses an unknown kind and `Reload`s each resource it reads.
    void Serialize(Archive& archive);

private:
    bool HasIndex(int index) const { return index >= 0 && index < GetResourceCount(); }
    std::unique_ptr<CResource> CreateForReading(ResourceKind kind) const;

    std::vector<std::unique_ptr<CResource>> resources;
};

}  // namespace Zuverida
