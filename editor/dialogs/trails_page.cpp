#include "editor/dialogs/trails_page.h"

#include "editor/base/language.h"
#include "editor/curves/kinds/gradient_windows.h"
#include "editor/dialogs/page_rows.h"
#include "engine/model/emitter/emitter_definition.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

namespace Zuverida {
namespace {

constexpr ValuerRange kLengthRange{ValueKind::OneDecimal, 0, 9999, 0.5};
constexpr ValuerRange kStepRange{ValueKind::OneDecimal, 5, 9999, 0.5};
constexpr ValuerRange kTilingRange{ValueKind::OneDecimal, 0.1, 99, 0.25};
constexpr ValuerRange kOffsetRange{ValueKind::OneDecimal, -180, 180, 0.25};
constexpr ValuerRange kSurfaceRange{ValueKind::Integer, 1, 4, 0.25};
constexpr ValuerRange kSegmentRange{ValueKind::Integer, 1, 999, 0.25};
constexpr ValuerRange kDisplacementRange{ValueKind::Integer, 0, 999, 0.5};
constexpr ValuerRange kNoiseRateRange{ValueKind::TwoDecimals, 0.01, 120, 0.5};
constexpr int kGroupMargin = 4;

QGroupBox* MakeGroup(int id, const QString& title, PageRows rows)
{
    auto* group = new QGroupBox(title);
    group->setObjectName(QString::number(id));
    LayOutRows(group, rows).setContentsMargins(kGroupMargin, kGroupMargin, kGroupMargin, kGroupMargin);
    return group;
}

}  // namespace

CDialogTrails::CDialogTrails(CParticlesDoc& document, Commands& commands, CControlValuer& controls)
    : document(document), controls(controls)
{
    setObjectName("707");
    QWidget* trail = MakeTrailSettings();
    QWidget* beam = MakeBeamSettings();
    controls.ShowWhen(trail, [this] { return Type().kind == ParticleKind::Trail; });
    controls.ShowWhen(beam, [this] { return Type().kind == ParticleKind::Beam; });
    LayOutRows(this, {{trail}, {beam}, {MakeRenderSettings(commands)}}).setContentsMargins({});
}

bool CDialogTrails::Is3d() const
{
    return Type().GetOwner().Is3d(false);
}

QWidget* CDialogTrails::MakeTrailSettings()
{
    const auto valuer = [this](int id, const QString& label, const ValuerRange& range, float TRAIL_LENGTH::*field) {
        return Labelled(label,
                        controls.AddValuer(id, range, controls.TypeField(&ParticleSettings::trailLength, field)));
    };
    return MakeGroup(1576, {},
                     {{valuer(1573, Text("TRAIL segment length"), kStepRange, &TRAIL_LENGTH::segmentLength),
                       valuer(1574, Text("TRAIL max length"), kLengthRange, &TRAIL_LENGTH::maxLength)},
                      {valuer(1575, Text("TRAIL reduction speed"), kStepRange, &TRAIL_LENGTH::reductionSpeed),
                       valuer(1624, Text("TRAIL reduce after"), kLengthRange, &TRAIL_LENGTH::reduceAfter)}});
}

QWidget* CDialogTrails::MakeBeamSettings()
{
    const auto field = [this](auto member) { return controls.TypeField(&ParticleSettings::beamConfig, member); };

    QWidget* segments =
        Labelled(Text("BEAM segment cout"), controls.AddValuer(1626, kSegmentRange, field(&BEAM_CONFIG::pointCount)));
    QWidget* grow = controls.AddCheckBox(1627, Text("BEAM increase path"), field(&BEAM_CONFIG::grow));
    QWidget* fromEnd = controls.AddCheckBox(1609, "«", field(&BEAM_CONFIG::pathOption));
    fromEnd->setToolTip(Text("BEAM from end tip"));
    QWidget* turned =
        controls.AddCheckBox(1377, Text("BEAM consider direction"), field(&BEAM_CONFIG::considerDirection));
    QWidget* axis =
        controls.AddComboBox(1642, {"+X", "+Y", "+Z", "-X", "-Y", "-Z"}, field(&BEAM_CONFIG::directionMode));
    QWidget* noise = controls.AddCheckBox(1637, Text("BEAM noise"), field(&BEAM_CONFIG::noise));
    QWidget* noiseKind =
        Labelled(Text("BEAM noise direction"),
                 controls.AddComboBox(1639, Texts({"BEAM noise any", "BEAM noise vertical", "BEAM noise horizontal"}),
                                      field(&BEAM_CONFIG::noiseDirection)));
    noiseKind->setObjectName("1630");

    controls.ShowWhen(axis, [this] { return Is3d(); });
    controls.EnableWhen(axis, [this] { return Type().beamConfig.considerDirection; });
    controls.EnableWhen(noiseKind, [this] { return Is3d(); });
    return MakeGroup(1635, {}, {{segments, grow, fromEnd, noise}, {turned, axis, noiseKind}, {MakeNoiseSettings()}});
}

QWidget* CDialogTrails::MakeNoiseSettings()
{
    const auto field = [this](auto member) { return controls.TypeField(&ParticleSettings::beamConfig, member); };

    QWidget* from = Labelled(Text("BEAM displacement from"),
                             controls.AddValuer(1629, kDisplacementRange, field(&BEAM_CONFIG::displacementFrom)));
    QWidget* hasRange = controls.AddCheckBox(1426, Text("BEAM displacement to"), field(&BEAM_CONFIG::rangeOn));
    QWidget* to = controls.AddValuer(1426, kDisplacementRange, field(&BEAM_CONFIG::displacementTo));
    QWidget* rate = Labelled(Text("BEAM rate"), controls.AddValuer(1633, kNoiseRateRange, field(&BEAM_CONFIG::rate)));
    QWidget* morphing = controls.AddCheckBox(1647, Text("BEAM morfing"), field(&BEAM_CONFIG::morphing));
    // Morphing beams always share their noise; the stored choice is kept for when it is switched off.
    const auto isShared = [this] { return Type().beamConfig.forAll || Type().beamConfig.morphing; };
    QWidget* forAll = controls.AddCheckBox(1638, Text("BEAM for all"), {isShared, field(&BEAM_CONFIG::forAll).set});

    QWidget* panel = MakeGroup(1628, {}, {{from, hasRange, to}, {rate, morphing, forAll}});
    controls.EnableWhen(panel, [this] { return Type().beamConfig.noise; });
    controls.EnableWhen(to, [this] { return Type().beamConfig.rangeOn; });
    controls.EnableWhen(forAll, [this] { return !Type().beamConfig.morphing; });
    return panel;
}

QWidget* CDialogTrails::MakeRenderSettings(Commands& commands)
{
    const auto field = [this](auto member) { return controls.TypeField(&ParticleSettings::trailRender, member); };

    QWidget* textureMode = controls.AddComboBox(
        1043, Texts({"TRAIL tex_type Stretch", "TRAIL tex_type EachSegment", "TRAIL tex_type Length"}),
        field(&TRAIL_RENDER::textureMode));
    // Pictures repeat along a strip only above a tiling of 1, and cannot repeat from an atlas: a change across 1 lays
    // the type's pictures out again at once, also while the valuer is dragged.
    const ValueBinding storeTiling = field(&TRAIL_RENDER::tiling);
    const ValueBinding tilingBinding{storeTiling.get, [this, storeTiling](double value) {
                                         const bool repeatedBefore = storeTiling.get() > 1;
                                         storeTiling.set(value);
                                         if (repeatedBefore != (storeTiling.get() > 1))
                                             document.RelayPictures(*document.GetSelectedParticles());
                                     }};
    QWidget* tiling = Labelled(Text("TRAIL textures tiling"), controls.AddValuer(1577, kTilingRange, tilingBinding));
    QWidget* unite = controls.AddCheckBox(1230, Text("TRAIL segment union"), field(&TRAIL_RENDER::uniteSegments));
    QWidget* orientation = controls.AddComboBox(
        1623, Texts({"TRAIL orientation camera", "TRAIL orientation vertical", "TRAIL orientation horizontal"}),
        field(&TRAIL_RENDER::orientation));
    QWidget* offset = Labelled(Text("TRAIL vertical offset"),
                               controls.AddValuer(1579, kOffsetRange, field(&TRAIL_RENDER::orientationOffset)));
    QWidget* surfaces =
        Labelled(Text("TRAIL surfaces count"), controls.AddValuer(1578, kSurfaceRange, field(&TRAIL_RENDER::planes)));
    auto* opacity = new CTrailWnd(document, commands);
    opacity->setObjectName("1646");
    opacity->setToolTip(Text("TRAIL opacity tip"));

    const auto standsInSpace = [this] { return Is3d() && Type().trailRender.orientation != StripOrientation::Camera; };
    controls.EnableWhen(orientation, [this] { return Is3d(); });
    controls.EnableWhen(offset, standsInSpace);
    controls.EnableWhen(surfaces, standsInSpace);

    auto* group = new QGroupBox(Text("TRAIL Rendering"));
    LayOutRows(group, {{textureMode, tiling, unite}, {orientation, offset, surfaces}, {opacity}});
    return group;
}

}  // namespace Zuverida
