#pragma once

#include "engine/graphics/materials/pass_state.h"

#include <bitset>

namespace Zuverida {

/// Hosts receive these numbers.
enum class StateChangeKind : std::int32_t {
    Blending,    ///< A BlendMode; Mask is reported as Opacity.
    StageCount,  ///< The stage with that number is switched off.
    Texture,     ///< An atlas page; -1 when it depends on the particle.
    AddressU,
    AddressV,
    ColourOperation,  ///< See GetHostOperation.
    ColourArgument1,
    ColourArgument2,
    AlphaOperation,
    AlphaArgument1,
    AlphaArgument2,
    DepthTest,
    DepthWrite,
    AlphaTestSetup,  ///< No value: the reference and the comparison are the host's.
    AlphaTest,
    ShadersOn,  ///< The vertex program's number in the value, the pixel program's in the stage.
    ShadersOff,
};

inline constexpr std::size_t kStateChangeKindCount = static_cast<std::size_t>(StateChangeKind::ShadersOff) + 1;

/// 0 the first argument, 1 add, 2 subtract, 3 modulate, 4 and 5 modulate two and four times as bright.
std::int32_t GetHostOperation(StageOperation operation);

struct STATE_CHANGE {
    StateChangeKind kind = StateChangeKind::Blending;
    std::int32_t value = 0;
    std::int32_t stage = 0;  ///< For the kinds that belong to a texture stage.

    bool operator==(const STATE_CHANGE&) const = default;
};

/// Which changes a host wants to be told of.
struct StateChangeFilter {
    std::bitset<kStateChangeKindCount> suppressed;  ///< By kind.
    bool depth = true;                              ///< Whether the host has a depth buffer.
    /// Whether the host is told which composed programs to draw with (ShadersOn, ShadersOff).
    bool programs = false;

    bool Allows(StateChangeKind kind) const { return !suppressed[static_cast<std::size_t>(kind)]; }
};

/// What a host must do to get from one pass to another, in order. Texture changes come last.
struct STATE_CHANGE_LIST {
    std::vector<STATE_CHANGE> changes;
    /// By stage: the textures of the pass that the list leads into, whether or not this list binds them.
    std::vector<STAGE_TEXTURE> textures;

    /// Appends the changes from `source` to `target`. With `fromStage` above 0, new stages from that one on are
    /// taken to have been set up by a top-up.
    void Diff(const PASS_STATE& source, const PASS_STATE& target, int fromStage, const StateChangeFilter& filter);
    /// After Diff: also sets up the stages of `state` from `from` to below `to`, ahead of the one pass that uses them.
    void AddStageTopUp(const PASS_STATE& state, int from, int to, const StateChangeFilter& filter);
    /// Removes the texture changes that bind what `previous` left bound.
    void DropSameTextures(const STATE_CHANGE_LIST& previous);
    /// Becomes the list into a pass that is already set: no changes, and the pass's textures bound.
    void SetUnchanged(const PASS_STATE& state);

    void RenumberAtlasPages(int removedPage);
    /// Whether a texture of the list, bound or not, lies on the page.
    bool UsesAtlasPage(int page) const;
    bool IsEmpty() const { return changes.empty(); }
    /// For a texture change whose page depends on the particle, the frames to choose from; otherwise null.
    const LAYER_FRAMES* GetVaryingFrames(const STATE_CHANGE& change) const;

private:
    void RecordTextures(const PASS_STATE& state);
};

}  // namespace Zuverida
