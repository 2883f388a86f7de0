#include "engine/model/items/item_factory.h"

#include "engine/base/archive_context.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/physics_items.h"

namespace Zuverida {

const ObjectFactory& ObjectFactory::Of(const ArchiveContext& context)
{
    static const ObjectFactory engineFactory;
    return context.factory ? *context.factory : engineFactory;
}

std::shared_ptr<CParticleSystemLib> ObjectFactory::CreateEmitter() const
{
    return std::make_shared<CParticleSystemLib>();
}

std::shared_ptr<CItem2> ObjectFactory::CreateItem(ItemKind kind) const
{
    switch (kind) {
    case ItemKind::Emitter:
        return CreateEmitter();
    case ItemKind::Folder:
        return std::make_shared<CFolder>();
    case ItemKind::Obstacle:
        return std::make_shared<CObstacle>();
    case ItemKind::Wind:
        return std::make_shared<CWind>();
    case ItemKind::Camera:
        return std::make_shared<CCamera>();
    case ItemKind::Image:
        return std::make_shared<CGraphicsImage>();
    case ItemKind::Video:
        return std::make_shared<CGraphicsVideo>();
    case ItemKind::Text:
        return std::make_shared<CGraphicsText>();
    case ItemKind::Model:
        return std::make_shared<CGraphicsModel>();
    }
    return nullptr;
}

}  // namespace Zuverida
