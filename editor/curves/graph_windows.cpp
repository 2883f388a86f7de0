#include "editor/curves/graph_windows.h"

#include "editor/base/options.h"
#include "editor/curves/kinds/control_rows.h"
#include "editor/curves/kinds/tint_window.h"
#include "engine/model/emitter/emitter_definition.h"

namespace Zuverida {
namespace {

struct ControlsRow {
    GraphOwner owner;
    int parameter;
    void (*add)(CParametrWnd&);

    constexpr ControlsRow(EmitterParam parameter, void (*add)(CParametrWnd&))
        : owner(GraphOwner::Emitter), parameter(static_cast<int>(parameter)), add(add)
    {
    }
    constexpr ControlsRow(ParticleParam parameter, void (*add)(CParametrWnd&))
        : owner(GraphOwner::Particles), parameter(static_cast<int>(parameter)), add(add)
    {
    }
};

using enum ParticleParam;

constexpr ControlsRow kControls[] = {
    {EmitterParam::EmissionRange, AddEmissionRangeControls},
    {EmitterParam::Angle, AddAngleControls},
    {Life, AddLifeControls},
    {Number, AddNumberControls},
    {Velocity, AddVelocityControls},
    {Weight, AddWeightControls},
    {Spin, AddSpinControls},
    {AngularVelocity, AddAngularVelocityControls},
    {MotionRand, AddMotionRandControls},
    {Visibility, AddVisibilityControls},
    {EmissionDirection, AddEmissionRangeControls},
    {Angle, AddAngleControls},
};

constexpr std::pair<ParticleParam, ParticleParam> kUnitedPairs[] = {
    {Life, Number},
    {Size, LifeSize},
    {Velocity, LifeVelocity},
    {Weight, LifeWeight},
    {Spin, LifeSpin},
    {AngularVelocity, LifeAngularVelocity},
    {MotionRand, LifeMotionRand},
    {Visibility, LifeVisibility},
};

/// The parameters of the window that starts with this one.
std::vector<int> GetWindowParameters(GraphOwner owner, int parameter)
{
    if (owner == GraphOwner::Particles && GetEditorOptions().uniteDiagrams) {
        for (const auto& [first, second] : kUnitedPairs) {
            if (parameter == static_cast<int>(first))
                return {parameter, static_cast<int>(second)};
            if (parameter == static_cast<int>(second))
                return {};
        }
    }
    return {parameter};
}

}  // namespace

GraphWindow* CreateGraphWindow(const GraphContext& context, int parameter)
{
    if (context.owner == GraphOwner::Emitter && parameter == static_cast<int>(EmitterParam::Tint))
        return new CTintWnd(context);
    const std::vector<int> parameters = GetWindowParameters(context.owner, parameter);
    if (parameters.empty())
        return nullptr;

    auto* window = new CParametrWnd(context, parameters);
    for (const ControlsRow& row : kControls)
        if (row.owner == context.owner && std::ranges::count(parameters, row.parameter) > 0)
            row.add(*window);
    return window;
}

}  // namespace Zuverida
