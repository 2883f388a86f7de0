#pragma once

#include "engine/runtime/render_states/shader_constants.h"
#include "engine/runtime/render_states/state_transitions.h"
#include "engine/runtime/render_states/technique_setup.h"

namespace Zuverida {

struct LayerTables;
struct RuntimeEnvironment;

/// The render states of an emitter's particles types, and what a host must change to get from any pass to the next.
/// All of it is worked out once, so that drawing only looks lists up.
///
/// It points into the types' materials and holds their atlas pages. It notices other types, sorting modes and host
/// settings by itself; after a change of a material, a shader, a model or the atlases it must be cleared.
class CRenderChanges {
public:
    explicit CRenderChanges(LayerTableKind kind) : kind(kind) {}

    void Build(const CDoruvEmitter& emitter);
    bool IsCurrent(const CDoruvEmitter& emitter) const;
    /// `setup` stays.
    void Clear();
    /// Follows the removal of an atlas page.
    void RenumberAtlasPages(int removedPage);
    bool UsesAtlasPage(int page) const;
    bool IsBuilt() const { return built; }

    const RENDER_TYPE_STATES& GetTypeStates(int part, int type) const { return types[typeZeroOfPart[part] - type]; }
    int GetStateCount() const { return static_cast<int>(transitions.size()); }
    /// The most textures that a pass binds.
    int GetMaxStages() const { return maxStages; }
    /// Whether everything is drawn without a change after the first.
    bool IsSingleState() const { return singleState; }
    /// Whether opaque particles are left to the depth buffer, and not sorted.
    bool DrawsWithDepth() const { return withDepth; }
    const RenderStateSettings& GetSettings() const { return settings; }

    /// Into the first pass of `state`, from the last pass of `previous` or, without one, from an unknown device.
    const STATE_CHANGE_LIST& GetEntryChanges(const RENDER_STATE& state, const RENDER_STATE* previous) const
    {
        const StateTransitions& target = transitions[state.stateIndex];
        return previous ? target.fromState[previous->stateIndex] : target.fromDefault;
    }
    /// Into a pass from the one before it; empty for the first.
    const STATE_CHANGE_LIST& GetPassChanges(const RENDER_STATE& state, int pass) const
    {
        return transitions[state.stateIndex].intoPass[pass];
    }

    TechniqueSetup setup;
    ProgramConstants constants;

private:
    void CollectTypes(const CDoruvEmitter& emitter);
    bool HasTypesOf(const CDoruvEmitter& emitter) const;
    bool HasOpaqueState() const;
    std::vector<PassDeviceState> DescribePasses(RENDER_STATE& state, RuntimeEnvironment& environment);
    void BuildTransitions(RuntimeEnvironment& environment);

    LayerTableKind kind;
    bool built = false;
    RenderStateSettings settings;
    bool sortedByCamera = false;

    /// From the last type of the last part to the first of the first, which is the order of drawing.
    std::vector<RENDER_TYPE_STATES> types;
    std::vector<int> typeZeroOfPart;
    std::vector<StateTransitions> transitions;
    int maxStages = 0;
    bool singleState = false;
    bool withDepth = false;
    bool registersMaterials = false;
    /// Each pass has a second material, without the depth test.
    bool materialsApartByDepth = false;
};

/// The passes of a type's material, which is prepared when it has not been; null without a material.
const LayerTables* GetPreparedLayers(CParticlesLib& type);

}  // namespace Zuverida
