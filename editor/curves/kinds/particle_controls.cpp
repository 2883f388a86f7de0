#include "editor/base/language.h"
#include "editor/curves/kinds/control_rows.h"
#include "editor/curves/parametr_wnd.h"
#include "engine/model/emitter/emitter_definition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace Zuverida {
namespace {

using Fields = ParticleSettings;
using TypeRule = std::function<bool(const CParticlesLib&)>;
using TypeChange = std::function<void(CParticlesLib&, bool)>;

enum class OnChange { PlaysOn, Restarts };

/// Makes the controls of one window for the selected particle type.
class TypeControls {
public:
    explicit TypeControls(CParametrWnd& window) : controls(window.controls), document(window.GetDocument()) {}

    CParticlesLib& Type() const { return *document.GetSelectedParticles(); }

    ValueBinding Apply(const ValueBinding& binding, OnChange effect) const
    {
        return effect == OnChange::Restarts ? binding.Then([doc = &document] { doc->RestartAnimation(); }) : binding;
    }

    QWidget* Switch(int id, const char* key, bool Fields::*field, OnChange effect = OnChange::PlaysOn) const
    {
        return controls.AddCheckBox(id, Text(key), Apply(controls.TypeField(field), effect));
    }

    /// For a switch that changes others with it.
    QWidget* Switch(int id, const char* key, bool Fields::*field, TypeChange change) const
    {
        const auto set = [*this, field, change](double on) {
            Type().*field = on != 0;
            change(Type(), on != 0);
        };
        return controls.AddCheckBox(id, Text(key), {controls.TypeField(field).get, set});
    }

    template <typename... Members>
    CValuer* Number(int id, const ValuerRange& range, Members... members) const
    {
        return controls.AddValuer(id, range, controls.TypeField(members...));
    }

    QWidget* EnabledWhen(TypeRule rule, QWidget* control) const
    {
        controls.EnableWhen(control, [*this, rule] { return rule(Type()); });
        return control;
    }

    QWidget* ShownWhen(TypeRule rule, QWidget* control) const
    {
        controls.ShowWhen(control, [*this, rule] { return rule(Type()); });
        return control;
    }

    CControlValuer& controls;
    CParticlesDoc& document;
};

bool HasParent(const CParticlesLib& type)
{
    return type.GetParentParticles();
}

// Aligning to the motion and aligning at random exclude each other. Where a type cannot be aligned at birth alone,
// keeping it aligned stands for both.

void OnAlignToMotion(CParticlesLib& type, bool on)
{
    type.randomAlignment &= !on;
}

void OnKeepAligned(CParticlesLib& type, bool on)
{
    if (type.NeedsRender())
        return;
    type.alignToMotion = on;
    type.randomAlignment &= !on;
}

void OnRandomAlignment(CParticlesLib& type, bool on)
{
    type.alignToMotion &= !on;
    type.keepAlignedToMotion &= !on || type.NeedsRender();
}

bool CanKeepAligned(const CParticlesLib& type)
{
    return type.IsParticleKind() && (type.alignToMotion || !type.NeedsRender());
}

/// A sorted emitter decides the order itself. Types are mixed in 2D only, and sorted by depth in 3D only.
bool IsSorted(const CParticleSystemLib& emitter)
{
    if (emitter.sortingMode == SortingMode::Mixed || emitter.sortingMode == SortingMode::MixedInverse)
        return !emitter.Is3d(true) && emitter.GetParticlesTypeCount() > 1;
    return emitter.sortingMode != SortingMode::None && emitter.Is3d(true);
}

CValuer* AddDelayValuer(const TypeControls& make, int id, float Fields::*time, float Fields::*distance)
{
    const auto byTime = [make] { return make.Type().motionDelayMode == MotionDelay::ByTime; };
    CValuer* valuer = make.controls.AddValuer(
        id, {}, BindField([=]() -> float& { return make.Type().*(byTime() ? time : distance); }));
    make.controls.OnRefresh(valuer, [=] {
        valuer->SetRange({byTime() ? ValueKind::OneDecimal : ValueKind::Integer, 0, 9999, 0.1});
    });
    return valuer;
}

}  // namespace

void AddLifeControls(CParametrWnd& window)
{
    const ValuerRange samples{ValueKind::Integer, 1, Fields::kMaxCurveSamples};
    window.AddControlRow({Labelled(Text("Compilation Red Diagram2"),
                                   TypeControls(window).Number(50, samples, &Fields::curveSampleCount))});
}

void AddNumberControls(CParametrWnd& window)
{
    const TypeControls make(window);
    CValuer* limit = make.Number(51, {}, &Fields::maxParticles);
    make.controls.OnRefresh(limit, [=] {
        limit->SetRange(make.Type().IsParticleKind() ? ValuerRange{ValueKind::Integer, 0, 500000}
                                                     : ValuerRange{ValueKind::Integer, 1, 999});
    });
    window.AddControlRow({
        make.Switch(9, "Single particle", &Fields::singleParticle, OnChange::Restarts),
        make.EnabledWhen([](auto& type) { return !type.singleParticle; }, Labelled(Text("Limit particles2"), limit)),
        make.Switch(10, "One emission", &Fields::oneEmission, OnChange::Restarts),
    });

    const auto offset = [&](int id, const char* key, float VECTOR3::*axis) {
        return Labelled(Text(key), make.Number(id, {ValueKind::OneDecimal, -9999, 9999}, &Fields::offset, axis));
    };
    window.AddControlRow({offset(40, "Offset particles X", &VECTOR3::x), offset(41, "Offset particles Y", &VECTOR3::y),
                          make.ShownWhen(&CParticlesLib::IsShape3d, offset(42, "Offset particles Z", &VECTOR3::z))});
    window.isVeiled = [make](const CParamLib& curve) {
        return curve.GetDescriptor().kind == CurveKind::Number && make.Type().oneEmission;
    };
}

void AddVelocityControls(CParametrWnd& window)
{
    const TypeControls make(window);
    const auto isAttached = [](const CParticlesLib& type) { return HasParent(type) && type.attachedToEmitter; };
    const auto bond = [&](int id, const char* key, bool Fields::*field, const TypeRule& rule) {
        return make.EnabledWhen(rule, make.Switch(id, key, field, OnChange::Restarts));
    };
    window.AddControlRow({bond(14, "Attach to Emitter", &Fields::attachedToEmitter, HasParent),
                          bond(15, "Dead with Emitter", &Fields::destroyWithEmitter, isAttached)});
    window.AddControlRow({bond(31, "Use Parent Direction", &Fields::useParentDirection, HasParent)});
}

void AddWeightControls(CParametrWnd& window)
{
    window.AddControlRow({TypeControls(window).Switch(35, "Weight Rotate", &Fields::rotateGravity)});
}

void AddSpinControls(CParametrWnd& window)
{
    const TypeControls make(window);
    window.AddControlRow({
        make.EnabledWhen(&CParticlesLib::NeedsRender,
                         make.Switch(4, "Align to Motion", &Fields::alignToMotion, OnAlignToMotion)),
        make.EnabledWhen(CanKeepAligned,
                         make.Switch(5, "Keep align to Motion", &Fields::keepAlignedToMotion, OnKeepAligned)),
    });

    const auto angle = [&](int id, const char* key, int Fields::*field) {
        return make.EnabledWhen([](auto& type) { return type.IsParticleKind() && type.randomAlignment; },
                                Labelled(Text(key), make.Number(id, {ValueKind::Integer, 0, 720, 0.1}, field)));
    };
    window.AddControlRow({
        make.EnabledWhen(&CParticlesLib::IsParticleKind,
                         make.Switch(1043, "Random alignment", &Fields::randomAlignment, OnRandomAlignment)),
        angle(52, "from", &Fields::alignFrom),
        angle(53, "to", &Fields::alignTo),
    });

    QWidget* axis =
        make.controls.AddComboBox(32, {"x", "y", "z", "?", "->"}, make.controls.TypeField(&Fields::spinAxis3d));
    window.AddControlRow(
        {make.EnabledWhen([](auto& type) { return type.IsParticleKind() && type.GetPictureState() > 0; },
                          Labelled(Text("Spin type 3d"), axis))});
    window.AddControlRow(
        {make.EnabledWhen(&CParticlesLib::HasOwnPicture, make.Switch(36, "Mesh Rotate", &Fields::rotateModel))});
    window.isVeiled = [make](const CParamLib&) { return !make.Type().IsParticleKind(); };
}

void AddAngularVelocityControls(CParametrWnd& window)
{
    const TypeControls make(window);
    QWidget* axis = make.controls.AddComboBox(39, {"x", "y", "z"}, make.controls.TypeField(&Fields::rotationAxis));
    window.AddControlRow({
        make.Switch(37, "Angular Emitter", &Fields::aroundEmitter),
        make.EnabledWhen(&Fields::aroundEmitter, make.Switch(38, "Angular DistanceDegree", &Fields::distanceAngle)),
        make.EnabledWhen([](auto& type) { return type.aroundEmitter && type.GetOwner().Is3d(false); },
                         Labelled(Text("Angular Axis"), axis)),
    });
}

void AddMotionRandControls(CParametrWnd& window)
{
    const TypeControls make(window);
    const auto whenDelayed = [&](QWidget* control) {
        return make.ShownWhen([](auto& type) { return type.motionDelayMode != MotionDelay::Random; }, control);
    };
    window.AddControlRow({
        make.Switch(28, "Motion Rand Wave", &Fields::motionRandWave, OnChange::Restarts),
        make.controls.AddComboBox(1452,
                                  Texts({"MotionRand DelayNo", "MotionRand DelayTime", "MotionRand DelayDistance"}),
                                  make.Apply(make.controls.TypeField(&Fields::motionDelayMode), OnChange::Restarts)),
        whenDelayed(AddDelayValuer(make, 1452, &Fields::motionDelayTime, &Fields::motionDelayDistance)),
        whenDelayed(AddDelayValuer(make, 44, &Fields::motionDelayTime2, &Fields::motionDelayDistance2)),
        whenDelayed(Labelled(Text("MotionRand Smoothness"),
                             make.Number(43, {ValueKind::OneDecimal, 0, 9.9, 0.1}, &Fields::motionSmoothness))),
    });
}

void AddVisibilityControls(CParametrWnd& window)
{
    const TypeControls make(window);
    const auto order = [&](int id, const char* key, bool oldestInBack) {
        return make.EnabledWhen(
            [](auto& type) { return type.keepOrder && !IsSorted(type.GetOwner()); },
            make.controls.AddRadioButton(id, Text(key), make.controls.TypeField(&Fields::oldestInBack), oldestInBack));
    };
    window.AddControlRow({make.EnabledWhen([](auto& type) { return !IsSorted(type.GetOwner()); },
                                           make.Switch(17, "Keep order", &Fields::keepOrder)),
                          order(18, "in front", false), order(19, "in back", true)});
}

}  // namespace Zuverida
