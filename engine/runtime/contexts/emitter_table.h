#pragma once

#include "engine/graphics/atlas/atlas_emitters.h"
#include "engine/runtime/contexts/handle.h"
#include "engine/runtime/contexts/recycling_table.h"

namespace Zuverida {

class CDoruvEmitter;

/// The running emitters of one context by slot, members of groups included, and the atlas builder's view of them.
/// It does not own them. Emitters come and go through `API_CONTEXT`.
class CBridgeEmitter final : public AtlasEmitters {
public:
    /// What adding an emitter does to the atlas placement records of its pictures.
    enum class PictureRecords {
        /// A host's pictures may lie on the pages that came with its file, where the records place them.
        Kept,
        /// The editor packs pages of its own: a record then holds only the kept size of its frame, with no place.
        Rebuilt,
    };

    explicit CBridgeEmitter(PictureRecords records = PictureRecords::Kept) : records(records) {}

    /// Gives a top emitter its slot and then each member one, and notes them in their `origin`. Answers the first.
    int Add(CDoruvEmitter& top);
    /// Frees the slots of the emitter and its members.
    void Remove(CDoruvEmitter& top);

    /// Null for any number that names no emitter.
    CDoruvEmitter* GetEmitter(int slot) const { return table.GetAt(slot); }

    std::vector<int> TopLevelSlots() const override;
    std::optional<AtlasEmitterInfo> Describe(int slot) const override;
    void PrepareFrames(int slot) override;
    std::vector<AtlasLayer> Layers(int slot) override;

private:
    PictureRecords records;
    RecyclingTable<CDoruvEmitter*> table{GetHandleSlot(-1)};
};

}  // namespace Zuverida
