#pragma once

#include "engine/runtime/state/emitter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Zuverida {

class LibraryContext;

/// A box along the engine's axes.
struct EmitterBox {
    VECTOR3 minimum;
    VECTOR3 maximum;
};

/// What an emitter or a member of a group was made from. Duplicates share it.
struct EmitterSource {
    /// The definition, the graphics item, or the folder without its children; a group of levels of detail has the item
    /// of its first member. It has the name, the variables, the background and the editor's camera.
    std::shared_ptr<CItem2> item;
    /// All that the particles can reach, around the origin and at scale 1.
    EmitterBox largestBox;
    /// Where the item's record is, for reading its pictures again.
    int recordPosition = 0;
};

/// An emitter, or a member of a group, as a host's handle names it. Its context owns it; whatever must notice that it
/// has been unloaded holds a weak pointer.
struct LoadedEmitter : std::enable_shared_from_this<LoadedEmitter> {
    LoadedEmitter(LibraryContext& context, CDoruvEmitter& running, std::shared_ptr<const EmitterSource> source)
        : context(context), running(running), source(std::move(source))
    {
    }

    /// Lets the body of an export ask for the running emitter alone.
    operator CDoruvEmitter&() const { return running; }

    int GetHandle() const;
    /// The entry of a part of `running`; this one, for a single emitter.
    LoadedEmitter& GetPart(const CDoruvEmitter& part) const;

    LibraryContext& context;
    CDoruvEmitter& running;
    std::shared_ptr<const EmitterSource> source;
    /// `running`, when that is a top emitter.
    std::unique_ptr<CDoruvEmitter> owned;
    /// Free for the host. A duplicate starts with that of its original.
    int userData = 0;
};

/// The same for all emitters that are loaded from one entry of one file. Saved states carry it.
std::uint32_t GetEmitterIdentity(const LoadedEmitter& emitter);

}  // namespace Zuverida
