#pragma once

#include "library/core/loaded_emitter.h"

#include <string_view>
#include <vector>

namespace Zuverida {

class CDoruvFile;

/// An emitter that is bound and placed, but has no slots and no actions yet.
struct BuiltEmitter {
    /// Its own, and then for a group that of each member.
    std::vector<std::shared_ptr<const EmitterSource>> sources;
    std::unique_ptr<CDoruvEmitter> emitter;
};

/// Reads what a path names. A folder becomes the group of all emitters below it, and an emitter with stand-ins for its
/// levels of detail the group of itself and those. No emitter when the path names nothing or a record is damaged.
BuiltEmitter BuildEmitter(LibraryContext& context, CDoruvFile& file, std::string_view path);

}  // namespace Zuverida
