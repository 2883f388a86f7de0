#include "engine/runtime/contexts/emitter_table.h"

#include "engine/graphics/materials/material.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

std::span<CDoruvEmitter* const> MembersOf(const CDoruvEmitter& top)
{
    return top.IsGroup() ? top.Parts() : std::span<CDoruvEmitter* const>();
}

/// Calls `visit(part, type)` for each particles type; `emitter` may be null.
template <class Visitor>
void ForEachType(const CDoruvEmitter* emitter, Visitor visit)
{
    if (!emitter)
        return;
    for (const CDoruvEmitter* part : emitter->Parts()) {
        if (const auto& definition = part->GetDefinition()) {
            for (const auto& type : definition->GetParticlesTypes())
                visit(*part, *type);
        }
    }
}

void RebuildPictureRecords(const CDoruvEmitter& emitter)
{
    ForEachType(&emitter, [](const CDoruvEmitter&, CParticlesLib& type) {
        if (CMaterial* material = type.materialLink.Resolve()) {
            for (int layer = 0; layer < material->GetLayerCount(); ++layer)
                material->GetLayerPicture(layer).RebuildFrames();
        }
    });
}

}  // namespace

int CBridgeEmitter::Add(CDoruvEmitter& top)
{
    if (records == PictureRecords::Rebuilt)
        RebuildPictureRecords(top);
    top.origin.handleSlot = table.Add(&top);
    for (CDoruvEmitter* member : MembersOf(top))
        member->origin.handleSlot = table.Add(member);
    return top.origin.handleSlot;
}

void CBridgeEmitter::Remove(CDoruvEmitter& top)
{
    for (CDoruvEmitter* member : MembersOf(top))
        table.Remove(std::exchange(member->origin.handleSlot, 0));
    table.Remove(std::exchange(top.origin.handleSlot, 0));
}

std::vector<int> CBridgeEmitter::TopLevelSlots() const
{
    std::vector<int> slots;
    for (const int slot : table.UsedSlots()) {
        if (!GetEmitter(slot)->GetParent())
            slots.push_back(slot);
    }
    return slots;
}

std::optional<AtlasEmitterInfo> CBridgeEmitter::Describe(int slot) const
{
    const CDoruvEmitter* emitter = GetEmitter(slot);
    if (!emitter)
        return std::nullopt;

    AtlasEmitterInfo info{.fileIdentity = emitter->origin.fileId,
                          .isTopLevel = !emitter->GetParent(),
                          .isGroup = emitter->IsGroup(),
                          .hasParticleTypes =
                              std::ranges::any_of(emitter->Parts(), &CDoruvEmitter::GetParticlesTypeCount),
                          .hasStoredAtlases = emitter->origin.skipAtlas,
                          .picturesReleased = emitter->origin.picturesReleased};
    for (const CDoruvEmitter* part : emitter->Parts())
        info.definitions.push_back(part->GetDefinition().get());
    return info;
}

void CBridgeEmitter::PrepareFrames(int slot)
{
    ForEachType(GetEmitter(slot), [](const CDoruvEmitter& part, CParticlesLib& type) {
        type.ResolveMaterial(part.GetBindingKind() == BindingKind::Model);
    });
}

std::vector<AtlasLayer> CBridgeEmitter::Layers(int slot)
{
    std::vector<AtlasLayer> layers;
    ForEachType(GetEmitter(slot),
                [&](const CDoruvEmitter&, CParticlesLib& type) { AppendAtlasLayers(type.materialLink, layers); });
    return layers;
}

}  // namespace Zuverida
