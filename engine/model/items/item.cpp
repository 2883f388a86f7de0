#include "engine/model/items/item.h"

#include "engine/model/items/folder.h"

namespace Zuverida {

GraphicsKind CItem::GetGraphicsKind() const
{
    switch (Kind()) {
    case ItemKind::Image:
        return GraphicsKind::Image;
    case ItemKind::Text:
        return GraphicsKind::Text;
    case ItemKind::Model:
        return GraphicsKind::Model;
    case ItemKind::Video:
        return GraphicsKind::Video;
    default:
        return GraphicsKind::None;
    }
}

std::string CItem::GetFullPath() const
{
    std::string path = name;
    for (const CItem* ancestor = parent; ancestor; ancestor = ancestor->parent) {
        if (!ancestor->name.empty())
            path.insert(0, ancestor->name + '/');
    }
    return path;
}

}  // namespace Zuverida
