#pragma once

#include "engine/model/items/item.h"

#include <memory>

namespace Zuverida {

class CItem2;
class CParticleSystemLib;
struct ArchiveContext;

/// Decides which class a record is read into. This one makes the engine's; a program with classes of its own derives
/// from it and puts that into the `ArchiveContext`.
class ObjectFactory {
public:
    virtual ~ObjectFactory() = default;

    /// The context's factory, or the engine's when it has none.
    static const ObjectFactory& Of(const ArchiveContext& context);

    virtual std::shared_ptr<CParticleSystemLib> CreateEmitter() const;
    /// An empty item of any kind. Emitters come from `CreateEmitter`.
    virtual std::shared_ptr<CItem2> CreateItem(ItemKind kind) const;
};

}  // namespace Zuverida
