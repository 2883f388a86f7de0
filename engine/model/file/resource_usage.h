#pragma once

#include "engine/graphics/shaders/shader_usage.h"
#include "engine/pictures/list.h"

#include <set>
#include <span>

namespace Zuverida {

class CItem2;
class CMaterial;
struct MaterialLibrary;

/// Which of a file's lists, shared materials and shader items some items need: what an export or a save of a subset
/// keeps, and what a clean-up must not delete. It describes the moment at which it was made.
class ResourceUsage {
public:
    /// `items` count one by one; give `CFolder::Items` for a whole tree. `library` must outlive this object.
    ResourceUsage(std::span<CItem2* const> items, const MaterialLibrary& library);

    /// Also counts the textures of shader variables that no item needs.
    void AddAllShaderTextures() { AddShaderTextures(true); }
    /// Also counts what a material needs, whether or not an item has it.
    void AddMaterial(const CMaterial& material);

    bool Uses(const CListLib& managed) const { return lists.contains({managed.Kind(), managed.linkId}); }
    bool Uses(const CMaterial& shared) const;
    bool Uses(const CShaderBaseItem& item) const { return shaders.Uses(item); }
    /// Whether the items hold a particles type, or anything else needs an item of the shader folders.
    bool NeedsShaderItems() const { return hasParticlesTypes || shaders.UsesAny(); }

private:
    void AddItem(CItem2& item);
    void AddLink(const CListLib& list);
    void AddShaderTextures(bool unusedToo);

    const MaterialLibrary& library;
    std::set<std::pair<ListKind, int>> lists;
    std::set<int> materials;
    ShaderUsage shaders;
    bool hasParticlesTypes = false;
};

}  // namespace Zuverida
