#include "engine/runtime/render_states/render_changes.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/render_states/depth_sort.h"
#include "engine/runtime/state/emitter.h"

#include <algorithm>
#include <ranges>

namespace Zuverida {
namespace {

std::span<const std::unique_ptr<CParticlesLib>> TypesOf(const CDoruvEmitter& part)
{
    if (!part.GetDefinition())
        return {};
    return part.GetDefinition()->GetParticlesTypes();
}

/// Only then can one depth buffer serve all parts.
bool AreAllSortedByCamera(const CDoruvEmitter& emitter)
{
    return std::ranges::all_of(emitter.Parts(), [&](const CDoruvEmitter* part) {
        return IsCameraSort(part->GetSortingMode()) &&
               part->GetSortingMode() == emitter.Parts().front()->GetSortingMode();
    });
}

/// Whether some parts are drawn by their distance from the camera and others are not.
bool MixesCameraSorting(const CDoruvEmitter& emitter)
{
    const auto byCamera = [](const CDoruvEmitter* part) { return IsCameraSort(part->GetSortingMode()); };
    return std::ranges::any_of(emitter.Parts(), byCamera) && !std::ranges::all_of(emitter.Parts(), byCamera);
}

RENDER_STATE MakeState(const LayerTables& layers, const LAYER_SLOT& slot)
{
    RENDER_STATE state{&slot};
    for (const int index : slot.entries)
        state.passes.emplace_back().entry = &layers.entries[index];
    return state;
}

RENDER_TYPE_STATES MakeTypeStates(CParticlesLib& type, int emitterIndex, LayerTableKind kind)
{
    RENDER_TYPE_STATES result{&type, emitterIndex, type.GetPictureState() > 0};
    const LayerTables* layers = GetPreparedLayers(type);
    const int slotCount = !layers ? 0 : result.models ? type.models.GetMaterialCount() : 1;
    for (int index = 0; index < slotCount; ++index) {
        if (const LAYER_SLOT* slot = layers->Get(kind).Find(index))
            result.states.push_back(MakeState(*layers, *slot));
    }
    return result;
}

}  // namespace

const LayerTables* GetPreparedLayers(CParticlesLib& type)
{
    const CMaterial* material = type.materialLink.HasItems() ? type.materialLink.Resolve() : type.ResolveMaterial();
    return material ? &material->composition.GetLayerTables() : nullptr;
}

void CRenderChanges::Build(const CDoruvEmitter& emitter)
{
    Clear();
    settings = *emitter.GetEnvironment().renderSettings;
    sortedByCamera = AreAllSortedByCamera(emitter);
    CollectTypes(emitter);
    withDepth = settings.filter.depth && sortedByCamera && HasOpaqueState();
    // A host that does not want to hear of some changes needs the materials in their place.
    registersMaterials = emitter.GetEnvironment().revision.registersEveryPass || settings.filter.suppressed.any();
    // The material list holds a record without the depth test only for a list that draws with depth and a group that
    // mixes parts sorted by their distance from the camera with others. Any other pass has one material, with the
    // list's depth, also in a frame that leaves nothing to the depth buffer.
    materialsApartByDepth = registersMaterials && withDepth && MixesCameraSorting(emitter);
    setup = SetupTechniques(emitter, kind, types, constants);
    BuildTransitions(emitter.GetEnvironment());
    built = true;
}

bool CRenderChanges::IsCurrent(const CDoruvEmitter& emitter) const
{
    return built && settings == *emitter.GetEnvironment().renderSettings &&
           sortedByCamera == AreAllSortedByCamera(emitter) && HasTypesOf(emitter);
}

void CRenderChanges::Clear()
{
    built = singleState = withDepth = registersMaterials = materialsApartByDepth = false;
    maxStages = 0;
    types.clear();
    typeZeroOfPart.clear();
    transitions.clear();
    constants.Clear();
}

void CRenderChanges::RenumberAtlasPages(int removedPage)
{
    for (StateTransitions& lists : transitions)
        lists.RenumberAtlasPages(removedPage);
}

bool CRenderChanges::UsesAtlasPage(int page) const
{
    return std::ranges::any_of(transitions, [=](const StateTransitions& lists) { return lists.UsesAtlasPage(page); });
}

void CRenderChanges::CollectTypes(const CDoruvEmitter& emitter)
{
    typeZeroOfPart.resize(emitter.Parts().size());
    for (int part = emitter.GetEmitterCount() - 1; part >= 0; --part) {
        for (const auto& type : TypesOf(*emitter.Parts()[part]) | std::views::reverse)
            types.push_back(MakeTypeStates(*type, part, kind));
        typeZeroOfPart[part] = static_cast<int>(types.size()) - 1;
    }
}

bool CRenderChanges::HasTypesOf(const CDoruvEmitter& emitter) const
{
    auto known = types.rbegin();
    for (const CDoruvEmitter* part : emitter.Parts()) {
        for (const auto& type : TypesOf(*part)) {
            if (known == types.rend() || (known++)->particlesType != type.get())
                return false;
        }
    }
    return known == types.rend() && typeZeroOfPart.size() == emitter.Parts().size();
}

bool CRenderChanges::HasOpaqueState() const
{
    return std::ranges::any_of(types, [](const RENDER_TYPE_STATES& type) {
        return std::ranges::any_of(type.states, [](const RENDER_STATE& state) { return state.slot->opaque; });
    });
}

std::vector<PassDeviceState> CRenderChanges::DescribePasses(RENDER_STATE& state, RuntimeEnvironment& environment)
{
    std::vector<PassDeviceState> passes;
    for (RENDER_PASS& pass : state.passes) {
        PassDeviceState& device = passes.emplace_back();
        device.state.Set(pass, withDepth);
        if (registersMaterials) {
            device.material = pass.material = environment.materials.Add(device.state, pass.needs, withDepth);
            pass.materialWithoutDepth =
                materialsApartByDepth ? environment.materials.Add(device.state, pass.needs, false) : pass.material;
        }
        maxStages = std::max(maxStages, device.state.GetStageCount());
    }
    return passes;
}

void CRenderChanges::BuildTransitions(RuntimeEnvironment& environment)
{
    std::vector<std::vector<PassDeviceState>> states;
    for (RENDER_TYPE_STATES& type : types) {
        for (RENDER_STATE& state : type.states) {
            state.stateIndex = static_cast<int>(states.size());
            states.push_back(DescribePasses(state, environment));
        }
    }
    const bool asksForDepthTest = withDepth || !environment.revision.depthTestOnlyWithDepth;
    transitions = BuildStateTransitions(states, settings, asksForDepthTest);

    // A host that draws by materials is told of each change of material. Where a pass has one for frames with depth
    // and one for frames without, a list that binds a page also keeps the passes apart.
    const auto hasFirstMaterial = [&](const PassDeviceState& pass) { return pass.material == states[0][0].material; };
    singleState = std::ranges::none_of(transitions, &StateTransitions::HasChangesAfterFirstDraw) &&
                  std::ranges::all_of(states | std::views::join, hasFirstMaterial) &&
                  !(materialsApartByDepth && std::ranges::any_of(transitions, &StateTransitions::BindsTextures));
}

}  // namespace Zuverida
