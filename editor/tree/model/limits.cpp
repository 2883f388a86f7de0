#include "editor/tree/model/limits.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/tree/model/nodes.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"

namespace Zuverida {
namespace {

int CountFolderLevels(const CItem2& item)
{
    if (!item.IsFolder())
        return 0;
    int deepest = 0;
    for (const auto& child : static_cast<const CFolder&>(item).Children())
        deepest = std::max(deepest, CountFolderLevels(*child));
    return deepest + 1;
}

bool CheckLimit(int count, int limit, std::string_view textKey)
{
    if (count > limit)
        GetPrompts().ShowInformation(Text("Warning"), Text(textKey).arg(limit));
    return count <= limit;
}

}  // namespace

bool CheckRoomForTypes(const TreeNode& parent, int count)
{
    return CheckLimit(EmitterOf(parent).GetParticlesTypeCount() + count, CParticleSystemLib::kMaxTypes,
                      "Too many types");
}

bool CheckRoomForItem(const TreeNode& parent, const CItem2& item)
{
    int depth = CountFolderLevels(item);
    for (TreeNode folder = parent; folder.item; folder = ParentOf(folder))
        ++depth;
    return CheckLimit(depth, kMaxFolderDepth, "Too many folders");
}

}  // namespace Zuverida
