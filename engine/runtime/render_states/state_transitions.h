#pragma once

#include "engine/runtime/state/render_settings.h"

#include <span>

namespace Zuverida {

/// What the device must be like for one pass.
struct PassDeviceState {
    PASS_STATE state;
    int material = -1;
};

/// The lists of changes that lead into the passes of one render state.
struct StateTransitions {
    STATE_CHANGE_LIST fromDefault;
    std::vector<STATE_CHANGE_LIST> fromState;  ///< from the last pass of each state, into the first pass
    std::vector<STATE_CHANGE_LIST> intoPass;   ///< from the pass before; empty for the first

    bool HasChangesAfterFirstDraw() const;
    /// Whether some list, the one from the default state included, binds a texture.
    bool BindsTextures() const;
    void RenumberAtlasPages(int removedPage);
    bool UsesAtlasPage(int page) const;
};

/// @param states the passes of each render state; each has at least one.
/// @param asksForDepthTest whether the first draw switches the depth test on; otherwise it leaves it as it is.
std::vector<StateTransitions> BuildStateTransitions(std::span<const std::vector<PassDeviceState>> states,
                                                    const RenderStateSettings& settings, bool asksForDepthTest);

}  // namespace Zuverida
