#include "editor/base/language.h"
#include "editor/curves/kinds/control_rows.h"
#include "editor/curves/parametr_wnd.h"
#include "engine/model/emitter/emission_settings.h"

#include <QCheckBox>

namespace Zuverida {
namespace {

using ShapeRule = std::function<bool(const CEmiterTypeLib&)>;

constexpr ValuerRange kSteps{ValueKind::Integer, 0, 36, 0.1};
constexpr ValuerRange kPercent{ValueKind::Integer, -100, 100, 0.25};
constexpr ValuerRange kDegrees{ValueKind::Integer, -360, 360, 0.25};
constexpr float kNoLimit = std::numeric_limits<float>::max();

/// Makes the controls of one window for the emitter or the particle type that it shows.
class SourceControls {
public:
    explicit SourceControls(CParametrWnd& window) : window(window) {}

    EmissionSource& Source() const { return *FindEmissionSource(window.GetDocument(), window.GetGraph().GetOwner()); }
    bool Holds(const ShapeRule& rule) const { return rule(Source().shapes.GetCurrent()); }

    template <typename Field>
    ValueBinding Bind(Field EmissionSettings::*field) const
    {
        return BindField([*this, field]() -> Field& { return Source().*field; });
    }

    /// The nudge keeps a whole percentage from being shown as the one below it.
    ValueBinding BindPercent(float EmissionSettings::*field, float most) const
    {
        return {[*this, field] { return Source().*field * 100.0; },
                [*this, field, most](double percent) {
                    const float nudged = static_cast<float>(percent) + (percent >= 0 ? 0.001f : -0.001f);
                    Source().*field = std::min(nudged * 0.01f, most);
                }};
    }

    /// It reads 0 for a shape that does not have the value.
    ValueBinding OnlyFor(ShapeRule rule, ValueBinding binding) const
    {
        return {[*this, rule, get = binding.get] { return Holds(rule) ? get() : 0; }, binding.set};
    }

    QWidget* EnabledFor(ShapeRule rule, QWidget* control) const
    {
        window.controls.EnableWhen(control, [*this, rule] { return Holds(rule); });
        return control;
    }

    QWidget* Number(int id, const char* key, const ValuerRange& range, const ValueBinding& binding) const
    {
        return Labelled(Text(key), window.controls.AddValuer(id, range, binding));
    }

    /// A row for a range that only 3D shapes have.
    void AddRow3d(int firstId, const char* key, const ValuerRange& range, ValueBinding from, ValueBinding to) const
    {
        const ShapeRule is3d = &CEmiterTypeLib::Is3d;
        window.AddControlRow({EnabledFor(is3d, Number(firstId, key, range, OnlyFor(is3d, from))),
                              EnabledFor(is3d, Number(firstId + 1, "to", range, OnlyFor(is3d, to)))});
    }

private:
    CParametrWnd& window;
};

}  // namespace

void AddEmissionRangeControls(CParametrWnd& window)
{
    const SourceControls make(window);
    const ShapeRule isParametric = &CEmiterTypeLib::IsParametric;
    const ValueBinding sector =
        make.Bind(&EmissionSettings::shapeChange).Then([&window] { window.GetDocument().RestartAnimation(); });
    window.AddControlRow({
        make.EnabledFor(isParametric,
                        make.Number(60, "Discretization2", kSteps, make.Bind(&EmissionSettings::discreteDirections))),
        make.EnabledFor(&CEmiterTypeLib::IsAngular, window.controls.AddCheckBox(16, Text("IsSector"), sector)),
    });
    window.AddControlRow(
        {make.EnabledFor([](const CEmiterTypeLib& shape) { return shape.IsParametric() && shape.Is3d(); },
                         make.Number(61, "Discretization Height2", kSteps,
                                     make.OnlyFor(isParametric, make.Bind(&EmissionSettings::discreteHeights))))});
    make.AddRow3d(62, "Coefficient Change Height", kPercent, make.BindPercent(&EmissionSettings::heightFactorFrom, 1),
                  make.BindPercent(&EmissionSettings::heightFactorTo, 1));
}

void AddAngleControls(CParametrWnd& window)
{
    const SourceControls make(window);
    make.AddRow3d(64, "Coefficient Change Angle", kPercent,
                  make.BindPercent(&EmissionSettings::inclinationFactorFrom, kNoLimit),
                  make.BindPercent(&EmissionSettings::inclinationFactorTo, kNoLimit));
    make.AddRow3d(66, "Turn mesh start", kDegrees, make.Bind(&EmissionSettings::modelTurnFrom),
                  make.Bind(&EmissionSettings::modelTurnTo));
}

}  // namespace Zuverida
