#include "engine/runtime/render_states/state_transitions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Zuverida {
namespace {

using enum StateChangeKind;
using Changes = std::vector<STATE_CHANGE>;

/// A pass without textures that neither tests nor writes depth.
PassDeviceState Pass(BlendMode blending)
{
    PassDeviceState pass;
    pass.state.blending = blending;
    pass.state.depth = PASS_STATE::Depth::NoWrite;
    pass.state.alphaTest = false;
    return pass;
}

bool HasKind(const STATE_CHANGE_LIST& list, StateChangeKind kind)
{
    return std::ranges::any_of(list.changes, [&](const STATE_CHANGE& change) { return change.kind == kind; });
}

TEST(StateTransitions, TheFirstDrawSwitchesTheDepthTestOnOnlyWhenAsked)
{
    const std::vector<std::vector<PassDeviceState>> states{{Pass(BlendMode::Add)}};
    const RenderStateSettings settings;

    const STATE_CHANGE_LIST asked = BuildStateTransitions(states, settings, true).at(0).fromDefault;
    EXPECT_TRUE(std::ranges::find(asked.changes, STATE_CHANGE{DepthTest, 1, 0}) != asked.changes.end());
    EXPECT_TRUE(std::ranges::find(asked.changes, STATE_CHANGE{DepthWrite, 0, 0}) != asked.changes.end());

    const STATE_CHANGE_LIST left = BuildStateTransitions(states, settings, false).at(0).fromDefault;
    EXPECT_FALSE(HasKind(left, DepthTest));
    EXPECT_FALSE(HasKind(left, DepthWrite));
    EXPECT_TRUE(HasKind(left, Blending));
}

TEST(StateTransitions, WithoutDeltaModeAStateDrawnAfterItselfGoesOnFromItsLastPass)
{
    // The first state has a normal and an additive pass; the second one additive pass.
    const std::vector<std::vector<PassDeviceState>> states{{Pass(BlendMode::Normal), Pass(BlendMode::Add)},
                                                           {Pass(BlendMode::Add)}};
    RenderStateSettings settings;
    settings.deltaMode = false;
    const std::vector<StateTransitions> lists = BuildStateTransitions(states, settings, true);

    const StateTransitions& first = lists.at(0);
    EXPECT_EQ(first.fromState.at(0).changes, (Changes{{Blending, 0, 0}}));
    EXPECT_EQ(first.fromState.at(1).changes, first.fromDefault.changes);
    EXPECT_EQ(first.intoPass.at(1).changes, BuildStateTransitions(states, settings, true).at(1).fromDefault.changes);
    EXPECT_TRUE(lists.at(1).fromState.at(1).IsEmpty());
    EXPECT_EQ(lists.at(1).fromState.at(0).changes, Changes{}) << "its own last pass is what the second state needs";
}

}  // namespace
}  // namespace Zuverida
