#include "engine/model/file/resource_merge.h"

#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/graphics/shaders/technique.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/file/effect_resources.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/tree_operations.h"

#include <algorithm>
#include <map>

namespace Zuverida {
namespace {

/// From the identifiers of the source to those of the target. Every reference passes through it exactly once.
struct IdMap : std::map<int, int> {
    /// A reference to nothing must not come to name something of the target, so it becomes `none`.
    void Rewrite(int& id, int none) const
    {
        const auto found = find(id);
        id = found == end() ? none : found->second;
    }
};

/// Merges one tree of shader items into another. Folders are matched by name.
class ShaderTreeMerge {
public:
    explicit ShaderTreeMerge(CShaderFolder& targetRoot) : target(targetRoot) {}

    /// The references of `item` must have been rewritten.
    void Merge(CShaderBaseItem& item)
    {
        const int oldId = item.shaderId;
        const CShaderBaseItem* equal = FindEqual(item);
        ids.emplace(oldId, equal ? equal->shaderId : Add(item).shaderId);
    }

    /// Adds a copy, under another identifier if its own is taken.
    CShaderBaseItem& Add(const CShaderBaseItem& item)
    {
        constexpr int kFirstFreshId = 1000;  // clear of the automatic variables
        int id = item.shaderId;
        for (int fresh = kFirstFreshId; target.FindById(id); ++fresh)
            id = fresh;
        auto& copy = static_cast<CShaderBaseItem&>(FolderFor(*item.GetParent()).InsertChild(item.Clone()));
        copy.shaderId = id;
        return copy;
    }

    IdMap ids;

private:
    static bool IsAutomatic(const CShaderBaseItem& item) { return item.As<CValue>() && item.As<CValue>()->isAutomatic; }

    const CShaderBaseItem* FindEqual(CShaderBaseItem& item) const
    {
        // These have fixed identifiers, but names in the language of whoever made the file.
        if (const CShaderBaseItem* same = target.FindById(item.shaderId);
            same && IsAutomatic(*same) && IsAutomatic(item))
            return same;
        for (const CShaderBaseItem* candidate : target.Items()) {
            const ScopedValue sameId(item.shaderId, candidate->shaderId);
            if (item.GetPath() == candidate->GetPath() && item.IsSameAs(*candidate))
                return candidate;
        }
        return nullptr;
    }

    CShaderFolder& FolderFor(const CShaderFolder& sourceFolder)
    {
        if (!sourceFolder.GetParent())
            return target;
        CShaderFolder& parent = FolderFor(*sourceFolder.GetParent());
        for (const auto& child : parent.Children()) {
            if (child->IsFolder() && child->name == sourceFolder.name)
                return *child->As<CShaderFolder>();
        }
        auto& folder = parent.AddChild<CShaderFolder>();
        folder.name = sourceFolder.name;
        return folder;
    }

    CShaderFolder& target;
};

class ResourceMerge {
public:
    ResourceMerge(EffectResources& from, EffectResources& into)
        : source(from), target(into), values(into.library->variables), shaders(into.library->shaders)
    {
    }

    /// Each step needs the identifiers that those before it have settled.
    void Run(const CFolder& tree)
    {
        MergeLists();
        MergeValues();
        MergeShaders();
        MergeTechniques();
        MergeMaterials();
        for (CItem2* item : tree.Items())
            Relink(*item);
    }

private:
    struct ListTarget {
        CManager* manager = nullptr;
        IdMap ids;
    };

    void MergeLists()
    {
        for (CManager* manager : target.Managers())
            lists[manager->Kind()].manager = manager;
        for (const CManager* manager : source.Managers()) {
            ListTarget& into = lists[manager->Kind()];
            for (const auto& list : manager->Lists()) {
                // The pictures of texts, which the next save renders anew.
                if (list->usageMark == UsageMark::Temporary)
                    continue;
                const CListLib* equal = into.manager->FindEqualList(*list);
                // An added list takes an identifier that neither file uses.
                into.ids.emplace(list->linkId, equal ? equal->linkId : into.manager->AddList(*list, *manager));
            }
        }
    }

    void MergeValues()
    {
        for (CShaderBaseItem* item : source.library->variables.Items()) {
            if (CValue* value = item->As<CValue>())
                lists[ListKind::Picture].ids.Rewrite(value->sampler.pictureListId, SAMPLER_VALUE::kNoPicture);
            values.Merge(*item);
        }
    }

    /// A shader can be compared only when the functions that it links have their new identifiers.
    void MergeShaders()
    {
        std::vector<CShader*> waiting;
        for (CShaderBaseItem* item : source.library->shaders.Items()) {
            if (CShader* shader = item->As<CShader>())
                waiting.push_back(shader);
        }
        const auto isSettled = [this](int id) {
            return shaders.ids.contains(id) || !source.library->shaders.Find<CShader>(id);
        };
        const auto isReady = [&](const CShader* shader) {
            return std::ranges::all_of(shader->functionLinks, isSettled);
        };
        for (auto next = std::ranges::find_if(waiting, isReady); next != waiting.end();
             next = std::ranges::find_if(waiting, isReady)) {
            Relink(**next);
            shaders.Merge(**next);
            waiting.erase(next);
        }

        // What is left links to itself by some way, and is added as it is.
        for (CShader*& shader : waiting) {
            const int oldId = shader->shaderId;
            shader = shaders.Add(*shader).As<CShader>();
            shaders.ids.emplace(oldId, shader->shaderId);
        }
        for (CShader* copy : waiting)
            Relink(*copy);
    }

    void MergeTechniques()
    {
        for (CShaderBaseItem* item : source.library->shaders.Items()) {
            if (CTechnique* technique = item->As<CTechnique>()) {
                shaders.ids.Rewrite(technique->vertexShader, kNoShaderItem);
                shaders.ids.Rewrite(technique->pixelShader, kNoShaderItem);
                shaders.Merge(*technique);
            }
        }
    }

    void MergeMaterials()
    {
        // Every layer of a shared material shows particle pictures, which now live in the target's manager.
        source.library->materials.SetPictureManagerOfLayers(lists[ListKind::Picture].manager);
        for (const auto& material : source.library->materials.Materials()) {
            RewriteIdentifiers(*material);
            materials.emplace(material->id, MergeMaterial(*material));
        }
    }

    int MergeMaterial(CMaterial& material)
    {
        CMaterialManager& manager = target.library->materials;
        for (const auto& candidate : manager.Materials()) {
            if (candidate->IsEqual(material))
                return candidate->id;
        }
        // An earlier merge may have added it under one of the numbered names.
        const std::string name = material.name;
        for (int number = 2; const CMaterial* namesake = manager.FindByName(material.name); ++number) {
            if (namesake->IsEqual(material))
                return namesake->id;
            material.name = name + std::to_string(number);
        }
        return manager.Add(std::make_unique<CMaterial>(material), source.library->materials);
    }

    void Relink(CListLib& list)
    {
        const ListTarget& into = lists[list.Kind()];
        if (list.IsLink())
            into.ids.Rewrite(list.linkId, CListLib::kNoLink);
        list.SetOwnerManager(into.manager);
    }

    void Relink(CShader& shader) const
    {
        for (int& id : shader.valueLinks)
            values.ids.Rewrite(id, kNoShaderItem);
        for (int& id : shader.functionLinks)
            shaders.ids.Rewrite(id, kNoShaderItem);
    }

    /// The identifiers of the pictures and shaders that the layers show, as the target numbers them.
    void RewriteIdentifiers(CMaterial& material)
    {
        for (CTrackMaterial* layer : material.composition.GetLayers()) {
            CListLib& list = layer->pictures;
            if (list.IsLink())
                lists[list.Kind()].ids.Rewrite(list.linkId, CListLib::kNoLink);
            PICTURE_DATA& data = layer->pictureData;
            for (int* id : {&data.technique, &data.vertexShader, &data.pixelShader})
                shaders.ids.Rewrite(*id, kNoShaderItem);
        }
    }

    /// A material of the item's own, which no manager holds.
    void Relink(CMaterial& material)
    {
        RewriteIdentifiers(material);
        for (CTrackMaterial* layer : material.composition.GetLayers())
            layer->pictures.SetOwnerManager(lists[layer->pictures.Kind()].manager);
    }

    void Relink(CMaterialLink& link) const
    {
        link.Clear();
        link.library = target.library;
        if (!link.HasOwnMaterial()) {
            int id = link.GetTarget();
            materials.Rewrite(id, CMaterial::kNoId);
            link.SetTarget(id);
        }
    }

    void Relink(CItem2& item)
    {
        const ItemContents contents(item);
        for (CListLib* list : contents.lists)
            Relink(*list);
        for (CMaterial* material : contents.materials)
            Relink(*material);
        for (CParticlesLib* type : contents.types)
            Relink(type->materialLink);
        if (item.IsText())
            lists[ListKind::Background].ids.Rewrite(static_cast<CGraphicsText&>(item).renderedListId,
                                                    CListLib::kNoLink);
    }

    EffectResources& source;
    EffectResources& target;
    std::map<ListKind, ListTarget> lists;
    ShaderTreeMerge values;
    ShaderTreeMerge shaders;
    IdMap materials;
};

}  // namespace

void MergeResources(const CFolder& tree, EffectResources& source, EffectResources& target)
{
    ResourceMerge(source, target).Run(tree);
}

}  // namespace Zuverida
