#include "engine/model/items/tree_path.h"

#include "engine/base/archive.h"

namespace Zuverida {

void CTreePath::SetIdentifier(int identifier)
{
    id = identifier;
    name.clear();
    ancestors.clear();
}

std::string CTreePath::ToString() const
{
    std::string text;
    for (const std::string& ancestor : ancestors)
        text += ancestor + '/';
    return text + name;
}

void CTreePath::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.Transfer(id, slot, name);
    archive.TransferList(ancestors);
}

}  // namespace Zuverida
