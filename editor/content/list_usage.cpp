#include "editor/content/list_usage.h"

#include "editor/base/qt_text.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/model_reference.h"

namespace Zuverida {
namespace {

using Links = std::vector<CListLib*>;

Links GetLists(CMaterial* material)
{
    Links lists;
    for (int layer = 0; material && layer < material->GetLayerCount(); ++layer)
        lists.push_back(&material->GetLayerPicture(layer));
    return lists;
}

Links GetLists(const TreeNode& node)
{
    if (node.type) {
        Links lists = GetLists(node.type->materialLink.Resolve());
        lists.push_back(&node.type->models);
        return lists;
    }
    const CDoruvModel* model = node.item->model.get();
    Links lists = GetLists(model ? model->material.get() : nullptr);
    lists.push_back(&node.item->backgroundPictures);
    if (model && model->meshes)
        lists.push_back(model->meshes.get());
    return lists;
}

Links KeepLinksTo(const CListLib& managed, Links lists)
{
    std::erase_if(lists, [&](const CListLib* list) { return !list->LinksTo(managed); });
    return lists;
}

std::vector<CValue*> FindSamplers(MaterialLibrary& library, const CListLib& managed)
{
    std::vector<CValue*> samplers;
    for (CShaderBaseItem* item : library.variables.Items()) {
        auto* value = dynamic_cast<CValue*>(item);
        if (value && value->IsTextureSampler() && managed.Kind() == ListKind::Picture &&
            value->sampler.pictureListId == managed.linkId)
            samplers.push_back(value);
    }
    return samplers;
}

}  // namespace

ListUsage GetUsage(const CDoruvFileEditor& file, const CListLib& managed)
{
    ListUsage usage;
    for (const TreeNode& node : ListNodes(file.Root()))
        if (!KeepLinksTo(managed, GetLists(node)).empty())
            usage.nodes.push_back(node);
    MaterialLibrary& library = *file.Resources().library;
    for (const auto& material : library.materials.Materials())
        if (!KeepLinksTo(managed, GetLists(material.get())).empty())
            usage.materials << ToQt(material->name);
    for (const CValue* sampler : FindSamplers(library, managed))
        usage.variables << ToQt(sampler->name);
    return usage;
}

QString DescribeNode(const TreeNode& node)
{
    // In front of the node's own name "->" for a type, after a higher ancestor "->" for an emitter or a type; "/"
    // otherwise. A node at the top keeps its own in front.
    const QString own = node.type ? "->" : "/";
    std::optional<TreeNode> ancestor = node.Parent();
    if (!ancestor)
        return own + ToQt(node.Name());
    QString path = ToQt(ancestor->Name()) + own + ToQt(node.Name());
    for (ancestor = ancestor->Parent(); ancestor; ancestor = ancestor->Parent()) {
        const bool arrow = ancestor->type || ancestor->item->IsParticleSystem();
        path = ToQt(ancestor->Name()) + (arrow ? "->" : "/") + path;
    }
    return path;
}

bool ApplyToItems(CDoruvFileEditor& file, const CListLib& managed, int id)
{
    bool changed = false;
    const auto relink = [&](Links lists) {
        for (CListLib* link : KeepLinksTo(managed, std::move(lists)))
            changed |= link->SetLinkId(id);
    };
    for (const TreeNode& node : ListNodes(file.Root()))
        relink(GetLists(node));
    MaterialLibrary& library = *file.Resources().library;
    for (const auto& material : library.materials.Materials())
        relink(GetLists(material.get()));
    for (CValue* sampler : FindSamplers(library, managed))
        changed |= std::exchange(sampler->sampler.pictureListId, id) != id;
    return changed;
}

}  // namespace Zuverida
