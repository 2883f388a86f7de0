#pragma once

#include "engine/base/stream.h"
#include "engine/runtime/contexts/api_context.h"
#include "library/core/file_table.h"
#include "library/core/loaded_emitter.h"
#include "library/include/doruv/common/physics.h"

#include <string>
#include <tuple>

namespace Zuverida {

/// A context as hosts see it. It owns their files, streams and emitters, and the buffers that exports answer with.
class LibraryContext : public API_CONTEXT {
public:
    /// Lets events create particles of the types of any of its emitters.
    explicit LibraryContext(std::shared_ptr<RuntimeEnvironment> environment);
    ~LibraryContext();

    /// 0 for slot 0, so that a failure stays one.
    int HandleOf(int slot) const { return slot != 0 ? MakeHandle(slot, number) : 0; }

    /// Null for any number that names no emitter.
    LoadedEmitter* GetLoaded(int slot) const { return GetEmitter(slot) ? loaded[slot].get() : nullptr; }
    /// The slot of the new emitter; 0 when the path names nothing, or a record is damaged.
    int LoadEmitter(CDoruvFile& file, std::string_view path);
    /// The slot of the copy; 0 for a member of a group.
    int DuplicateEmitter(const LoadedEmitter& original);
    /// False for a member of a group, which goes only with its group.
    bool UnloadEmitter(LoadedEmitter& emitter);
    void UnloadAllEmitters();
    /// Attaches the obstacles and winds that the emitter's events name. Those that have gone return if its file is
    /// open.
    void ReattachPhysicObjects(CDoruvEmitter& emitter) const;

    /// False for an empty slot.
    bool CloseStream(int slot);
    void CloseAllStreams();

    /// Set by the registry.
    int number = 0;
    SlotTable<CDoruvStream> streams;
    CBridgeFile files{*this};
    /// The last result of a conversion into each encoding.
    std::tuple<std::string, std::u16string, std::u32string> convertedTexts;
    /// The triangles of the obstacle that was last described.
    std::vector<DORUV_TRIANGLE> describedTriangles;

private:
    /// `sources` has the emitter's own, and then for a group that of each member.
    LoadedEmitter& Adopt(std::unique_ptr<CDoruvEmitter> emitter,
                         std::span<const std::shared_ptr<const EmitterSource>> sources);

    /// By slot.
    std::vector<std::shared_ptr<LoadedEmitter>> loaded;
};

}  // namespace Zuverida
