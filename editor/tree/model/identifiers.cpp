#include "editor/tree/model/identifiers.h"

#include "engine/base/random.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/tree_operations.h"

#include <unordered_map>
#include <unordered_set>

namespace Zuverida {
namespace {

using IdSet = std::unordered_set<int>;

IdSet CollectIds(const CItem2& item)
{
    IdSet ids;
    if (item.IsFolder()) {
        for (const TreeNode& node : ListNodes(static_cast<const CFolder&>(item)))
            ids.insert(node.Id());
    } else if (item.IsParticleSystem()) {
        for (const auto& type : static_cast<const CParticleSystemLib&>(item).GetParticlesTypes())
            ids.insert(type->key);
    }
    return ids;
}

int TakeFreeId(IdSet& used)
{
    while (true) {
        const auto id = static_cast<int>(RandomUInt(1, 0xFFFFFFFE));
        if (used.insert(id).second)
            return id;
    }
}

void ChangeKey(const CFolder& tree, const TreeNode& node, int newKey)
{
    const int oldKey = node.type->key;
    ReplaceParticlesReferences(tree, *node.type, newKey);
    // The type's changed curves at each level of detail bear its key too.
    for (CParticlesLib* type : ItemContents(*node.item).types) {
        if (type->key == oldKey)
            type->key = newKey;
    }
}

}  // namespace

int NewItemId(const CFolder& root)
{
    IdSet used = CollectIds(root);
    return TakeFreeId(used);
}

int GetKeyForChildren(const CFolder& root, const TreeNode& parent)
{
    if (!parent.type)
        return 0;
    // A key that an earlier type bears too would hand the children to that one.
    int& key = parent.type->key;
    if (!IsIdentifier(key) || parent.type->GetOwner().FindParticlesTypeByKeyPtr(key) != parent.type)
        key = NewItemId(root);
    return key;
}

void RenumberClashingIds(const CFolder& incoming, const CItem2& host, const CFolder& root)
{
    const IdSet clashing = CollectIds(host);
    IdSet used = CollectIds(root);
    used.merge(CollectIds(incoming));

    // Nodes that came with the same identifier go on sharing one, so that each reference finds what it found before.
    std::unordered_map<int, int> replacements;
    for (const TreeNode& node : ListNodes(incoming)) {
        if (!IsIdentifier(node.Id()) || !clashing.contains(node.Id()))
            continue;
        int& newId = replacements[node.Id()];
        if (newId == 0)
            newId = TakeFreeId(used);
        if (node.type) {
            ChangeKey(incoming, node, newId);
        } else {
            ReplaceItemReferences(incoming, *node.item, newId);
            node.item->SetId(newId);
        }
    }
}

}  // namespace Zuverida
