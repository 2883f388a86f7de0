#include "engine/runtime/render_states/state_transitions.h"

#include <algorithm>

namespace Zuverida {
namespace {

using Passes = std::vector<PassDeviceState>;

/// Finds the texture stages that only one of some passes uses. They can be set up once, ahead of all those passes.
class STAGE_TOP_UP {
public:
    void Include(const Passes& passes)
    {
        for (const PassDeviceState& pass : passes) {
            const int count = pass.state.GetStageCount();
            second = std::max(second, std::min(count, largest));
            if (count > largest) {
                largest = count;
                owner = &pass.state;
            }
        }
    }

    int GetLargest() const { return largest; }
    int GetSecond() const { return second; }
    /// The first stage that is topped up; 0 when none is.
    int GetFrom() const { return second > 0 && second < largest ? second : 0; }

    void AddTo(STATE_CHANGE_LIST& list, const StateChangeFilter& filter) const
    {
        if (GetFrom() > 0)
            list.AddStageTopUp(*owner, second, largest, filter);
    }

private:
    int largest = -1;
    int second = -1;
    const PASS_STATE* owner = nullptr;
};

class TransitionBuilder {
public:
    TransitionBuilder(std::span<const Passes> states, const RenderStateSettings& settings, bool asksForDepthTest)
        : states(states), settings(settings)
    {
        // Otherwise the device keeps the depth test that the host left, and writes no depth.
        unknownDevice.depth = asksForDepthTest ? PASS_STATE::Depth::UnknownWantTest : PASS_STATE::Depth::NoWrite;
        if (!settings.deltaMode)
            return;
        for (const Passes& passes : states)
            globalTopUp.Include(passes);
    }

    StateTransitions Build(const Passes& passes) const
    {
        const STAGE_TOP_UP topUp = FindTopUp(passes);
        const PassDeviceState& first = passes.front();

        StateTransitions transitions;
        transitions.fromDefault.Diff(unknownDevice, first.state, globalTopUp.GetFrom(), settings.filter);
        globalTopUp.AddTo(transitions.fromDefault, settings.filter);
        topUp.AddTo(transitions.fromDefault, settings.filter);

        for (const Passes& previous : states) {
            STATE_CHANGE_LIST& list = transitions.fromState.emplace_back();
            list.Diff(previous.back().state, first.state, topUp.GetFrom(), settings.filter);
            topUp.AddTo(list, settings.filter);
            // A state drawn after itself goes on from its own last pass, which the device still holds.
            Finish(list, previous.back(), first, &previous != &passes);
        }

        transitions.intoPass.resize(passes.size());
        for (std::size_t pass = 1; pass < passes.size(); ++pass) {
            transitions.intoPass[pass].Diff(passes[pass - 1].state, passes[pass].state, topUp.GetFrom(),
                                            settings.filter);
            Finish(transitions.intoPass[pass], passes[pass - 1], passes[pass], true);
        }
        return transitions;
    }

private:
    /// The state with the pass that the global top-up serves has none of its own.
    STAGE_TOP_UP FindTopUp(const Passes& passes) const
    {
        STAGE_TOP_UP topUp;
        topUp.Include(passes);
        return topUp.GetLargest() <= globalTopUp.GetSecond() ? topUp : STAGE_TOP_UP();
    }

    void Finish(STATE_CHANGE_LIST& list, const PassDeviceState& from, const PassDeviceState& to, bool whole) const
    {
        STATE_CHANGE_LIST bound;
        bound.SetUnchanged(from.state);
        list.DropSameTextures(bound);

        if (whole && !settings.deltaMode && (!list.IsEmpty() || from.material != to.material)) {
            list = {};
            list.Diff(unknownDevice, to.state, 0, settings.filter);
        }
    }

    std::span<const Passes> states;
    const RenderStateSettings& settings;
    PASS_STATE unknownDevice;
    STAGE_TOP_UP globalTopUp;
};

}  // namespace

bool StateTransitions::HasChangesAfterFirstDraw() const
{
    return !std::ranges::all_of(fromState, &STATE_CHANGE_LIST::IsEmpty) ||
           !std::ranges::all_of(intoPass, &STATE_CHANGE_LIST::IsEmpty);
}

bool StateTransitions::BindsTextures() const
{
    const auto binds = [](const STATE_CHANGE_LIST& list) {
        return std::ranges::any_of(list.changes,
                                   [](const STATE_CHANGE& change) { return change.kind == StateChangeKind::Texture; });
    };
    return binds(fromDefault) || std::ranges::any_of(fromState, binds) || std::ranges::any_of(intoPass, binds);
}

void StateTransitions::RenumberAtlasPages(int removedPage)
{
    fromDefault.RenumberAtlasPages(removedPage);
    for (std::vector<STATE_CHANGE_LIST>* lists : {&fromState, &intoPass})
        for (STATE_CHANGE_LIST& list : *lists)
            list.RenumberAtlasPages(removedPage);
}

bool StateTransitions::UsesAtlasPage(int page) const
{
    const auto uses = [=](const STATE_CHANGE_LIST& list) { return list.UsesAtlasPage(page); };
    return uses(fromDefault) || std::ranges::any_of(fromState, uses) || std::ranges::any_of(intoPass, uses);
}

std::vector<StateTransitions> BuildStateTransitions(std::span<const Passes> states, const RenderStateSettings& settings,
                                                    bool asksForDepthTest)
{
    const TransitionBuilder builder(states, settings, asksForDepthTest);
    std::vector<StateTransitions> transitions;
    for (const Passes& passes : states)
        transitions.push_back(builder.Build(passes));
    return transitions;
}

}  // namespace Zuverida
